#pragma once

#include "app/AppWindow.h"

#include <QObject>

#include <functional>
#include <optional>
#include <set>

namespace brenlux {

// While the settings or library window is open the app behaves as a regular app; when the
// last of them closes it goes back to living in the tray and, when it was the active app,
// hands the focus back to the application the user was in before.
class DockPresence final : public QObject {
    Q_OBJECT

public:
    using ProcessId = qint64;

    // `isActive`: whether this app is active now; `activate`: activates an app by process id
    // (nothing when it is gone); `ownProcess`: this process's id.
    DockPresence(std::function<bool()> isActive, std::function<void(ProcessId)> activate, ProcessId ownProcess,
                 QObject* parent = nullptr);

    bool isShown() const { return m_isShown; }
    const std::optional<ProcessId>& previousApp() const { return m_previousApp; }

    // Another application became the active one; `regular` when it is an ordinary app with
    // windows (not a dock, a panel or a background helper).
    void applicationActivated(ProcessId process, bool regular);
    // The window coordinator's open windows changed.
    void openWindowsChanged(const std::set<AppWindow>& windows);

private:
    std::function<bool()> m_isActive;
    std::function<void(ProcessId)> m_activate;
    ProcessId m_ownProcess;
    bool m_isShown = false;
    std::optional<ProcessId> m_previousApp;
};

} // namespace brenlux
