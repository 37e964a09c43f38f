#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brenlux {

// How far Brenlux may drive another app (play music, read and switch browser tabs). Linux keeps
// no consent database: each value says what Brenlux can actually do now.
enum class AutomationConsent { allowed, notAllowed, notAsked, notRunning };

// The apps that Brenlux drives.
namespace AutomationTargets {

enum class Channel {
    mediaPlayer, // MPRIS over the session bus; works whenever the player runs
    browser,     // the Brenlux browser extension, through its native-messaging host
};

struct Target {
    QString bundleIdentifier; // the stable key of the target, as stores and settings know it
    QString name;
    QString purpose;          // localized
    QStringList desktopIds;   // the Linux desktop-file ids that count as this app
    Channel channel = Channel::browser;
    QString busName;          // a media player's MPRIS bus name
    QStringList hostFolders;  // a browser's per-user native-messaging folders, below $XDG_CONFIG_HOME
                              // or, beginning with "~/", below the home folder

    bool operator==(const Target&) const = default;
};

// The fixed table, in its order.
const std::vector<Target>& all();
const Target* find(const QString& bundleIdentifier);
// The target whose key or one of whose desktop-file ids is `id`.
const Target* findForApp(const QString& id);
// A browser's per-user native-messaging folders as absolute paths.
QStringList nativeHostFolders(const Target& target);
// The name of the Brenlux host's manifest in those folders.
QString nativeHostFileName();

} // namespace AutomationTargets

// Learns a target's consent without prompting; callable from any thread.
class AutomationConsentChecking {
public:
    virtual ~AutomationConsentChecking() = default;
    virtual std::optional<AutomationConsent> consent(const QString& bundleIdentifier) const = 0;
};

// Asks for a target's consent (may prompt); never called on the main thread.
class AccessAsking {
public:
    virtual ~AccessAsking() = default;
    virtual AutomationConsent ask(const QString& bundleIdentifier) = 0;
};

} // namespace brenlux
