#pragma once

#include "io/proc/ProcessInfo.h"
#include "system/RunningAppsInventory.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace brenlux {

class DesktopEntryIndex;
class X11ClientWindows;

// A running application on X11: one process with managed windows, known by its process id
// and start time. The source hands out the same object for the same process.
class X11RunningAppInstance : public RunningAppInstance {
public:
    // A process whose id is known.
    X11RunningAppInstance(ProcessIdentity identity, QPointer<X11ClientWindows> windows);
    // Windows whose process is unknown, grouped under their first window.
    X11RunningAppInstance(std::uint32_t firstWindow, QPointer<X11ClientWindows> windows);

    qint32 processIdentifier() const override { return m_identity.pid; }
    bool isTerminated() const override;
    bool isRegular() const override { return m_isRegular; }
    std::optional<QString> bundleIdentifier() const override { return m_bundleIdentifier; }
    std::optional<QString> localizedName() const override { return m_name; }
    std::optional<QString> bundlePath() const override { return m_bundlePath; }
    std::optional<QDateTime> launchDate() const override;
    bool isSame(const RunningAppInstance& other) const override;
    bool activate() override;
    std::optional<QString> frontWindowTitle() const override;

    // All its windows are minimized.
    bool isHidden() const { return m_isHidden; }
    const std::vector<std::uint32_t>& windows() const { return m_windows; }
    const ProcessIdentity& identity() const { return m_identity; }

private:
    friend class X11RunningApps;

    // The topmost of its app windows, else its first window; 0 without windows.
    std::uint32_t frontWindow() const;

    ProcessIdentity m_identity;     // pid 0 when unknown
    std::uint32_t m_firstWindow = 0; // the key when the pid is unknown
    QPointer<X11ClientWindows> m_source;
    std::vector<std::uint32_t> m_windows;
    std::vector<bool> m_windowIsApp;
    bool m_isRegular = false;
    bool m_isHidden = false;
    bool m_gone = false;
    QString m_executable;
    QString m_sandboxAppId;
    std::optional<QString> m_bundleIdentifier;
    std::optional<QString> m_name;
    std::optional<QString> m_bundlePath;
};

// The running applications of the X display: the processes behind the managed windows of
// _NET_CLIENT_LIST, each identified by its desktop-file id through the desktop entry index.
// onChange follows the window list (coalesced per event-loop turn) and the index.
class X11RunningApps : public QObject, public RunningAppSnapshotSource {
    Q_OBJECT
public:
    // `index` must outlive this source. `display` empty means $DISPLAY.
    X11RunningApps(const DesktopEntryIndex& index, const QString& display = {}, QObject* parent = nullptr);
    ~X11RunningApps() override;

    bool isConnected() const;
    std::vector<RunningAppInstancePtr> snapshot() override;
    void start() override;

    X11ClientWindows& clientWindows() { return *m_windows; }

private:
    const DesktopEntryIndex& m_index;
    std::unique_ptr<X11ClientWindows> m_windows;
    QHash<ProcessIdentity, std::shared_ptr<X11RunningAppInstance>> m_byProcess;
    QHash<std::uint32_t, std::shared_ptr<X11RunningAppInstance>> m_byWindow;
    bool m_started = false;
};

// The app's inventory over the X display: an X11RunningApps source on $DISPLAY, procfs for the
// process identities, the app's own process left out, and its own desktop-file id
// (QGuiApplication::desktopFileName(), when set) too.
std::unique_ptr<RunningAppsInventory> makeRunningAppsInventory(std::shared_ptr<LeftPanelAppRows> model,
                                                               const DesktopEntryIndex& index);

} // namespace brenlux
