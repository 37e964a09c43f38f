#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace brenlux {

class Clock;
class PreferenceStore;
class SessionEndNotifying;
struct LibraryWorkspace;

// The apps and tabs that were open when the user's session last ended. Kept under the
// preference "lastSession" as the UTF-8 bytes of one JSON object:
//   {"savedAt": <seconds since 2001-01-01 00:00:00 UTC>,
//    "apps": [{"bundleIdentifier": "...", "name": "...", "tabs": [{"title": "...", "url": "..."}]}]}
struct LastSession {
    struct Tab {
        QString title;
        QString url;
        bool operator==(const Tab&) const = default;
    };
    struct App {
        QString bundleIdentifier;
        QString name;
        QList<Tab> tabs;
        bool operator==(const App&) const = default;
    };

    QDateTime savedAt;
    QList<App> apps;

    bool operator==(const LastSession&) const = default;

    QByteArray encode() const;
    // None when the bytes are not that JSON object, or a key is missing or of another type.
    static std::optional<LastSession> decode(const QByteArray& bytes);

    int tabCount() const;
};

// An address from a session as a URL: only text that parses strictly and has a scheme.
std::optional<QUrl> sessionTabUrl(const QString& address);

// The "Last session" workspace as the library shows it.
struct LastSessionWorkspace {
    struct App {
        QString id;   // "app:" + bundle identifier
        QString name;
        std::optional<QString> bundlePath; // the installed app's desktop file, when installed
        bool operator==(const App&) const = default;
    };
    struct Tab {
        QString id;       // "session.tab.<app index>.<tab index>"
        QString title;    // the saved title, or the host when it is empty
        QString subtitle; // app name, " - ", host
        QString appID;    // the id of its app among `items`
        bool operator==(const Tab&) const = default;
    };

    QString id;        // "session.last"
    QString name;      // "Last session"
    QList<App> items;  // also the details' apps
    QString lastOpened; // "Saved " + how long ago
    QList<Tab> tabs;

    bool operator==(const LastSessionWorkspace&) const = default;
};

inline constexpr const char* kLastSessionWorkspaceID = "session.last";
inline constexpr const char* kLastSessionKey = "lastSession";
inline constexpr const char* kLastSessionOfferPendingKey = "lastSessionOfferPending";

LastSessionWorkspace lastSessionWorkspace(const LastSession& session, const QDateTime& now,
                                          const std::function<std::optional<QString>(const QString&)>& bundlePath);
// The library's row for it: icons drawn from the installed apps' desktop files, the apps and
// tabs as its details, never opened.
LibraryWorkspace libraryWorkspace(const LastSessionWorkspace& workspace);

// Opens a list of addresses in one app.
class SessionTabOpening {
public:
    virtual ~SessionTabOpening() = default;
    virtual void open(const QList<QUrl>& urls, const QString& bundleIdentifier) = 0;
};

// Opens every saved tab of a session in its app, one request per app. Apps whose id is not a
// desktop-file id and addresses that are not strict URLs with a scheme are left out.
void openSessionTabs(const LastSession& session, SessionTabOpening& opener);

// The number of saved apps and tabs of a pending offer, for the left panel's offer card.
struct LastSessionOffer {
    int appCount = 0;
    int tabCount = 0;
    bool operator==(const LastSessionOffer&) const = default;
};

// Captures the session when it ends, offers it at the next launch and reopens it.
class LastSessionController : public QObject {
    Q_OBJECT
public:
    struct RunningApp {
        QString bundleIdentifier;
        QString name;
    };
    struct BrowserTab {
        QString title;
        QString url;
    };

    LastSessionController(PreferenceStore& store, SessionTabOpening& tabOpener, const Clock& clock, QObject* parent = nullptr);

    // The running apps, in the inventory's order (this app not among them).
    std::function<QList<RunningApp>()> runningApps = [] { return QList<RunningApp>{}; };
    // The tabs read for an app; none when nothing was read.
    std::function<std::optional<QList<BrowserTab>>(const QString&)> browserTabs = [](const QString&) {
        return std::optional<QList<BrowserTab>>{};
    };
    // Launches a list of apps, the first ending in front; answers whether anything opened. The
    // apps of the second list get their tabs opened right after, which starts them: they are
    // not to be launched on their own as well.
    std::function<bool(const QStringList&, const QSet<QString>&)> launchApps
        = [](const QStringList&, const QSet<QString>&) { return false; };
    // Hands the library its "Last session" workspace (replacing any earlier one).
    std::function<void(const LastSessionWorkspace&)> setLastSessionWorkspace;
    // The installed app's desktop file for a bundle identifier.
    std::function<std::optional<QString>(const QString&)> bundlePath = [](const QString&) { return std::optional<QString>{}; };

    // Reads the stored session; an unreadable value is left as it is and gives none.
    void loadStoredSession();
    const std::optional<LastSession>& session() const { return m_session; }

    // Captures the session whenever `source` reports the session ending.
    void start(SessionEndNotifying& source);
    void capture();

    bool hasPendingOffer() const;
    std::optional<LastSessionOffer> pendingOffer() const;
    void showOffer();
    // Clears the offer, launches the saved apps and opens their tabs; true when there was a
    // session and anything was asked to open.
    bool reopen();
    void dismissOffer();
    // The library's tab opening for a workspace: only "session.last" opens anything.
    void openWorkspaceTabs(const QString& workspaceID);
    // The apps that opening the workspace's tabs starts: for "session.last", the saved apps with
    // tabs to open; none for any other workspace.
    QSet<QString> workspaceTabApps(const QString& workspaceID) const;

private:
    PreferenceStore& m_store;
    SessionTabOpening& m_tabOpener;
    const Clock& m_clock;
    std::optional<LastSession> m_session;
    QMetaObject::Connection m_observer;
};

} // namespace brenlux
