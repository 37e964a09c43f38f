#include "app/DockPresence.h"

namespace brenlux {

DockPresence::DockPresence(std::function<bool()> isActive, std::function<void(ProcessId)> activate,
                           ProcessId ownProcess, QObject* parent)
    : QObject(parent)
    , m_isActive(std::move(isActive))
    , m_activate(std::move(activate))
    , m_ownProcess(ownProcess)
{
}

void DockPresence::applicationActivated(ProcessId process, bool regular)
{
    if (regular && process > 0 && process != m_ownProcess) {
        m_previousApp = process;
    }
}

void DockPresence::openWindowsChanged(const std::set<AppWindow>& windows)
{
    const bool hasWindows = !windows.empty();
    if (hasWindows == m_isShown) {
        return;
    }
    m_isShown = hasWindows;
    // Windows are listed in the task bar already; there is no activation policy to switch.
    if (hasWindows) {
        return;
    }
    const bool wasActive = m_isActive && m_isActive();
    if (wasActive && m_previousApp && m_activate) {
        m_activate(*m_previousApp);
    }
}

} // namespace brenlux
