#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brenlux {

// How far Brenlux may drive another app (play music, read and switch browser tabs). Linux keeps
// no consent database: each value says what Brenlux can actually do now.
enum class AutomationConsent { allowed, notAllowed, notAsked, notRunning };

// The calendar access the calendar source reports.
enum class CalendarAuthorization { notDetermined, allowed, denied, restricted, writeOnly };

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
    QStringList hostFolders;  // a browser's NativeMessagingHosts folders, below $XDG_CONFIG_HOME

    bool operator==(const Target&) const = default;
};

// The fixed table, in its order.
const std::vector<Target>& all();
const Target* find(const QString& bundleIdentifier);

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
