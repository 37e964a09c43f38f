#pragma once

#include "system/AutomationConsent.h"

namespace brenlux {

// The live check on Linux. A media player is allowed while its MPRIS name is on the session
// bus and not running otherwise (MPRIS needs no consent). A browser is allowed once the Brenlux
// native-messaging host is registered with it, and not asked before.
class LinuxAutomationConsentChecker : public AutomationConsentChecking {
public:
    // The name of the native-messaging host file that a browser must hold.
    static QString nativeHostFileName();
    std::optional<AutomationConsent> consent(const QString& bundleIdentifier) const override;
};

// Linux has no consent prompt: asking gives what the check finds, and notAsked when it finds
// nothing.
class LinuxAccessAsking : public AccessAsking {
public:
    AutomationConsent ask(const QString& bundleIdentifier) override;
};

} // namespace brenlux
