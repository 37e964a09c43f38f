#include "system/AutomationConsent.h"

#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace brenlux {

namespace AutomationTargets {

const std::vector<Target>& all()
{
    static const std::vector<Target> table = [] {
        const QString music = QCoreApplication::translate("AutomationTargets", "Plays, pauses and skips from the Music widget.");
        const QString tabs = QCoreApplication::translate("AutomationTargets", "Lists and switches its tabs in the left panel.");
        using C = Channel;
        return std::vector<Target> {
            {"com.apple.Music", "Music", music, {}, C::mediaPlayer, {}, {}},
            {"com.spotify.client", "Spotify", music, {"spotify", "com.spotify.Client", "spotify_spotify"}, C::mediaPlayer,
             "org.mpris.MediaPlayer2.spotify", {}},
            {"com.apple.Safari", "Safari", tabs, {}, C::browser, {}, {}},
            {"com.google.Chrome", "Google Chrome", tabs, {"google-chrome", "com.google.Chrome"}, C::browser, {},
             {"google-chrome/NativeMessagingHosts"}},
            {"company.thebrowser.Browser", "Arc", tabs, {}, C::browser, {}, {}},
            {"com.brave.Browser", "Brave", tabs, {"brave-browser", "com.brave.Browser", "brave_brave"}, C::browser, {},
             {"BraveSoftware/Brave-Browser/NativeMessagingHosts"}},
            {"com.microsoft.edgemac", "Microsoft Edge", tabs, {"microsoft-edge", "com.microsoft.Edge"}, C::browser, {},
             {"microsoft-edge/NativeMessagingHosts"}},
        };
    }();
    return table;
}

const Target* find(const QString& bundleIdentifier)
{
    for (const Target& target : all()) {
        if (target.bundleIdentifier == bundleIdentifier) {
            return &target;
        }
    }
    return nullptr;
}

} // namespace AutomationTargets

} // namespace brenlux
