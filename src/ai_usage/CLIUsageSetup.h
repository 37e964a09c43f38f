#pragma once

#include "ai_usage/CLIUsageController.h"
#include "ai_usage/GeminiUsage.h"
#include "ai_usage/GrokUsage.h"
#include "ai_usage/KimiUsage.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brenlux {

class Clock;
class PreferenceStore;
class Scheduler;

// The live command-line usage controllers, one per tool, as the app builds them at launch.
struct CLIUsageControllers {
    // Grok, Gemini and Kimi, each with its connected flag in the preferences.
    std::map<AIService, CLIUsageController*> controllers;
    // The Gemini controller's browser sign-in.
    std::shared_ptr<BrowserSignIn> google;
};

// Where the command-line controllers reach outside the app: the vendors' services, the login shell
// and the folders where tools are looked for. The defaults are the live ones.
struct CLIUsageEndpoints {
    QUrl grokHost = GrokUsageProvider::defaultHost();
    QUrl kimiHost = KimiUsageProvider::defaultHost();
    // The Gemini reader's services; the browser sign-in exchanges its code at the same token endpoint.
    GeminiEndpoints gemini;
    QUrl googleAuthorization = googleAuthorizationEndpoint();
    // Empty: the user's own login shell.
    QString loginShell;
    // None: the user's tool folders as they are at each use.
    std::optional<QStringList> toolFolders;
};

// Builds the three controllers (children of `parent`) with their providers over the tools' own
// folders and the vendors' services, the login-shell runner with its 600 s limit and the Google
// browser sign-in with its 300 s limit. `openURL` opens a web address in the user's browser.
CLIUsageControllers makeCLIUsageControllers(PreferenceStore& store, const Clock& clock, Scheduler& scheduler,
                                            std::function<void(const QUrl&)> openURL, QObject* parent,
                                            const CLIUsageEndpoints& endpoints = CLIUsageEndpoints());

} // namespace brenlux
