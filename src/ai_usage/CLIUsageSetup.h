#pragma once

#include "ai_usage/CLIUsageController.h"

#include <QUrl>

#include <functional>
#include <map>
#include <memory>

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

// Builds the three controllers (children of `parent`) with their providers over the tools' own
// folders and the vendors' services, the login-shell runner with its 600 s limit and the Google
// browser sign-in with its 300 s limit. `openURL` opens a web address in the user's browser.
CLIUsageControllers makeCLIUsageControllers(PreferenceStore& store, const Clock& clock, Scheduler& scheduler,
                                            std::function<void(const QUrl&)> openURL, QObject* parent);

} // namespace brenlux
