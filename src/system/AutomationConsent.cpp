#include "system/AutomationConsent.h"

#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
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

QString LinuxAutomationConsentChecker::nativeHostFileName()
{
    return QStringLiteral("com.dorvalmenkite.brenlux.json");
}

std::optional<AutomationConsent> LinuxAutomationConsentChecker::consent(const QString& bundleIdentifier) const
{
    const AutomationTargets::Target* target = AutomationTargets::find(bundleIdentifier);
    if (target == nullptr) {
        return std::nullopt;
    }
    if (target->channel == AutomationTargets::Channel::mediaPlayer) {
        if (target->busName.isEmpty()) {
            return std::nullopt;
        }
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        if (bus == nullptr) {
            return std::nullopt; // no session bus: nothing can be learned
        }
        return bus->isServiceRegistered(target->busName).value() ? AutomationConsent::allowed
                                                                   : AutomationConsent::notRunning;
    }
    if (target->hostFolders.isEmpty()) {
        return std::nullopt;
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : target->hostFolders) {
        if (QFileInfo::exists(config + QLatin1Char('/') + folder + QLatin1Char('/') + nativeHostFileName())) {
            return AutomationConsent::allowed;
        }
    }
    return AutomationConsent::notAsked;
}

AutomationConsent LinuxAccessAsking::ask(const QString& bundleIdentifier)
{
    return LinuxAutomationConsentChecker().consent(bundleIdentifier).value_or(AutomationConsent::notAsked);
}

} // namespace brenlux
