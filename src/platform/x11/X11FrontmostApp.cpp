#include "platform/x11/X11FrontmostApp.h"

#include "io/proc/ProcessInfo.h"
#include "platform/x11/X11ClientWindows.h"
#include "io/xdg/DesktopEntryIndex.h"

#include <unistd.h>

namespace brenlux {

X11FrontmostApp::X11FrontmostApp(X11ClientWindows& windows, const DesktopEntryIndex& entries, QString ownId)
    : m_windows(windows)
    , m_entries(entries)
    , m_ownId(std::move(ownId))
{
}

std::optional<X11FrontmostApp::App> X11FrontmostApp::current() const
{
    m_windows.sync();
    const std::uint32_t active = m_windows.activeWindow();
    if (active == 0) {
        return std::nullopt;
    }
    for (const X11ClientWindow& window : m_windows.windows()) {
        if (window.window != active) {
            continue;
        }
        if (window.pid > 0 && window.pid == static_cast<qint32>(::getpid()) && !m_ownId.isEmpty()) {
            return App {m_ownId, m_ownId, window.pid};
        }
        const std::optional<QString> id = m_entries.resolve(
            AppHints {window.gtkApplicationId, window.kdeDesktopFile, ProcessInfo::sandboxAppId(window.pid),
                      window.wmClassInstance, window.wmClassClass, ProcessInfo::executableName(window.pid)});
        if (!id) {
            return std::nullopt;
        }
        const std::optional<DesktopEntry> entry = m_entries.entry(*id);
        QString name = entry ? entry->name : QString();
        if (name.isEmpty()) {
            name = window.wmClassClass.isEmpty() ? *id : window.wmClassClass;
        }
        return App {*id, name, window.pid};
    }
    return std::nullopt;
}

} // namespace brenlux
