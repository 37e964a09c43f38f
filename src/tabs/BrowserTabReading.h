#pragma once

#include "io/proc/ProcessInfo.h"
#include "system/FrontTab.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <variant>

namespace brenlux {

// One tab as a reader saw it.
struct BrowserTab {
    QString bundleIdentifier; // the desktop-file id of the app that owns the tab
    qint64 window = 0;        // from 1, as the app counts its windows
    qint64 index = 0;         // from 1, within the window
    QString title;
    QString url;
    qint64 readID = 0;        // the extension reader sets 0; the accessibility reader its own number

    bool operator==(const BrowserTab&) const = default;

    // "browser.<bundle id>.<window>.<tab>": the id of the tab's child row and search item.
    QString itemID() const;
    // The host of the URL without a leading "www."; none when the URL has no host.
    std::optional<QString> host() const;
};

// The answer to one read of an app's tabs.
struct BrowserReadResult {
    enum class Kind { tabs, failed, notPermitted, unsupported };
    Kind kind = Kind::unsupported;
    QList<BrowserTab> tabs; // for `tabs`
    int code = 0;           // for `failed`

    static BrowserReadResult listed(QList<BrowserTab> list) { return {Kind::tabs, std::move(list), 0}; }
    static BrowserReadResult failure(int errorCode) { return {Kind::failed, {}, errorCode}; }
    static BrowserReadResult refused() { return {Kind::notPermitted, {}, 0}; }
    static BrowserReadResult notSupported() { return {Kind::unsupported, {}, 0}; }

    bool operator==(const BrowserReadResult&) const = default;
};

// Error codes the tab readers report.
namespace BrowserTabErrors {
inline constexpr int notRunning = -600;     // no such app runs; nothing was sent
inline constexpr int noAnswer = -1700;      // the answer was not in the expected form
inline constexpr int timedOut = -1712;      // no answer in time
inline constexpr int connectionLost = -609; // the connection to the app went away
inline constexpr int unknown = -1;          // also: an app no reader knows
} // namespace BrowserTabErrors

// The contract of every tab reader. `instance` names the running process (the row's process)
// whose tabs are meant when an app runs more than once; none means any instance.
class BrowserTabReading {
public:
    virtual ~BrowserTabReading() = default;

    virtual QCoro::Task<BrowserReadResult> read(QString bundleIdentifier, std::optional<ProcessIdentity> instance) = 0;
    // True when that very tab is now the front tab of its app.
    virtual QCoro::Task<bool> select(BrowserTab tab, std::optional<ProcessIdentity> instance) = 0;
    virtual bool handles(const QString& bundleIdentifier) const = 0;
    // Whether a running app with this id always counts as a tabbed app, before any read.
    virtual bool isBrowser(const QString& bundleIdentifier) const = 0;
    // The text that tells which permission is missing.
    virtual QString permissionMessage(const QString& bundleIdentifier, const QString& appName) const = 0;
    // The page the app's front window shows; none when it cannot be read. Readers that cannot
    // read a front tab answer none.
    virtual QCoro::Task<std::optional<FrontTab>> frontTab(QString bundleIdentifier);
};

// The browsers that Brenlux's own extension reads, by family.
enum class BrowserFamily { chromium, firefox };

// Desktop-file id to family: google-chrome, chromium, brave-browser, microsoft-edge are the
// Chromium family; firefox and firefox-esr are Firefox. Sandboxed (Flatpak) builds are left out:
// they cannot start a native-messaging host.
const QHash<QString, BrowserFamily>& browserFamilies();

} // namespace brenlux
