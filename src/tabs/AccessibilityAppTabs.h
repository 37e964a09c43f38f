#pragma once

#include "tabs/AccessibleTree.h"
#include "tabs/BrowserTabReading.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>

namespace brenlux {

class SerialQueue;

// How long a first read of a process waits for its tree to appear, and how often it looks.
struct AccessibilityTabTimings {
    std::chrono::milliseconds firstReadWait {4000};
    std::chrono::milliseconds poll {250};
};

// Lists and switches the tabs of apps that show a tab strip to the accessibility tree (Electron
// apps); never the browsers that the extension reads. A read walks the app's windows for tab
// lists; each tab is pressed through the element the read found, which is kept for the app's
// three latest reads. The first read of a process waits up to 4 s for its tree to be built.
// The tree is only ever used on `queue`. Lives on the main thread.
class AccessibilityAppTabs final : public BrowserTabReading {
public:
    using Timings = AccessibilityTabTimings;
    // Whether this process may read other apps' trees; callable from any thread.
    using TrustFunction = std::function<bool()>;
    // Whether the app with this desktop-file id is an Electron app.
    using ElectronFunction = std::function<bool(const QString& bundleIdentifier)>;
    // The running process of the app: `instance` while it still runs, else the app's first one;
    // none when the app does not run. Called on the main thread.
    using ProcessFunction =
        std::function<std::optional<ProcessIdentity>(const QString& bundleIdentifier, std::optional<ProcessIdentity> instance)>;
    // Brings the app (that instance, when given) to the front. Called on the main thread.
    using ActivateFunction = std::function<void(const QString& bundleIdentifier, std::optional<ProcessIdentity> instance)>;

    // One tab the walk found: its window (from 1), its place among the window's tabs (from 1),
    // its title, and the element to press.
    struct WalkedTab {
        qint64 window = 0;
        qint64 index = 0;
        QString title;
        AccessibleElement target;
        bool operator==(const WalkedTab&) const = default;
    };

    AccessibilityAppTabs(std::shared_ptr<AccessibleTree> tree, SerialQueue& queue, TrustFunction isTrusted,
                         ElectronFunction isElectron, ProcessFunction process, ActivateFunction activate,
                         Timings timings = {});
    ~AccessibilityAppTabs() override;

    QCoro::Task<BrowserReadResult> read(QString bundleIdentifier, std::optional<ProcessIdentity> instance) override;
    QCoro::Task<bool> select(BrowserTab tab, std::optional<ProcessIdentity> instance) override;
    bool handles(const QString& bundleIdentifier) const override;
    bool isBrowser(const QString& bundleIdentifier) const override;
    QString permissionMessage(const QString& bundleIdentifier, const QString& appName) const override;

    // Forgets the processes already read, so that the next read of each waits for its tree again.
    // The tree switch itself is the desktop's (nothing is changed in the other apps). At quit.
    void restoreAccessibilityFlags();

    // The tabs of an application element's windows, in order.
    static QList<WalkedTab> walk(AccessibleTree& tree, const AccessibleElement& application);

private:
    struct State;

    std::shared_ptr<AccessibleTree> m_tree;
    SerialQueue& m_queue;
    TrustFunction m_isTrusted;
    ElectronFunction m_isElectron;
    ProcessFunction m_process;
    ActivateFunction m_activate;
    Timings m_timings;
    std::shared_ptr<State> m_state;
};

// Whether an app is built on Electron: its executable has resources/app.asar or resources/app
// beside it. The answer for an app whose executable was found is kept (false ones too) for the
// life of the object; an app not found is asked about again. Callable from any thread.
class ElectronAppTest {
public:
    // The path of the app's executable (a running instance's, else the installed one's).
    using ExecutableFunction = std::function<std::optional<QString>(const QString& bundleIdentifier)>;

    explicit ElectronAppTest(ExecutableFunction executable);

    bool operator()(const QString& bundleIdentifier) const;

    // The check on one executable (links followed).
    static bool isElectronExecutable(const QString& executablePath);

private:
    ExecutableFunction m_executable;
    mutable QMutex m_mutex;
    mutable QHash<QString, bool> m_cache;
};

} // namespace brenlux
