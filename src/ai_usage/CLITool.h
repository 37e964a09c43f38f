#pragma once

#include "ai_usage/CLISignIn.h"
#include "ai_usage/UsageRing.h"
#include "preferences/SettingsEnums.h"

#include <QString>

#include <optional>

namespace brenlux {

// Everything the app says and draws about one command-line tool: what its ring, its status texts,
// its settings page and its sign-in read. Each tool's description sits beside its provider
// (`GrokUsageProvider::tool()` ...); `cliTool` finds it for a service.
struct CLITool {
    AIService service = AIService::other;
    QString name; // "Grok": the ring's service name, the status texts, the sign-in's name
    RingLogo logo;
    RingAccent accent = RingAccent::blue;
    CLISignIn signIn;
    QString introduction; // the settings page's opening paragraph
    QString longName; // "Gemini CLI": what the "not installed" message calls the tool
    QString warning; // shown above the sign-in when not empty

    bool operator==(const CLITool&) const = default;
};

// The description of a command-line tool's service; none for the other services. A new service
// must be named here (the switch has no default, so the compiler asks for it).
std::optional<CLITool> cliTool(AIService service);

} // namespace brenlux
