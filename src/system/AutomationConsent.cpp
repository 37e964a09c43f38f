#include "system/AutomationConsent.h"

#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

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
            {"chromium", "Chromium", tabs, {"chromium"}, C::browser, {}, {"chromium/NativeMessagingHosts"}},
            {"firefox", "Firefox", tabs, {"firefox", "firefox-esr"}, C::browser, {},
             {"~/.mozilla/native-messaging-hosts"}},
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

const Target* findForApp(const QString& id)
{
    if (const Target* target = find(id)) {
        return target;
    }
    for (const Target& target : all()) {
        if (target.desktopIds.contains(id)) {
            return &target;
        }
    }
    return nullptr;
}

QStringList nativeHostFolders(const Target& target)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList folders;
    for (const QString& folder : target.hostFolders) {
        folders << (folder.startsWith(QLatin1String("~/")) ? QDir::homePath() + folder.mid(1)
                                                            : config + QLatin1Char('/') + folder);
    }
    return folders;
}

QString nativeHostFileName()
{
    return QStringLiteral("com.dorvalmenkite.brenlux.json");
}

} // namespace AutomationTargets

} // namespace brenlux
