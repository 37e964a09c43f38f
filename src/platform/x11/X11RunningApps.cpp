#include "platform/x11/X11RunningApps.h"

#include "platform/x11/X11ClientWindows.h"
#include "io/xdg/DesktopEntryIndex.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>

#include <unistd.h>

namespace brenlux {

X11RunningAppInstance::X11RunningAppInstance(ProcessIdentity identity, QPointer<X11ClientWindows> windows)
    : m_identity(identity)
    , m_source(std::move(windows))
{
    m_executable = ProcessInfo::executableName(identity.pid);
    m_sandboxAppId = ProcessInfo::sandboxAppId(identity.pid);
}

X11RunningAppInstance::X11RunningAppInstance(std::uint32_t firstWindow, QPointer<X11ClientWindows> windows)
    : m_firstWindow(firstWindow)
    , m_source(std::move(windows))
{
}

bool X11RunningAppInstance::isTerminated() const
{
    if (m_identity.pid <= 0) {
        return m_gone;
    }
    // Asked of the kernel now: a process that quit, or whose id went to another program.
    return ProcessInfo::identity(m_identity.pid) != std::optional<ProcessIdentity>(m_identity);
}

std::optional<QDateTime> X11RunningAppInstance::launchDate() const
{
    if (m_identity.pid <= 0) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(m_identity.startSeconds * 1000 + m_identity.startMicroseconds / 1000);
}

bool X11RunningAppInstance::isSame(const RunningAppInstance& other) const
{
    const auto* x11 = dynamic_cast<const X11RunningAppInstance*>(&other);
    if (x11 == nullptr) {
        return false;
    }
    if (m_identity.pid > 0 || x11->m_identity.pid > 0) {
        return m_identity == x11->m_identity;
    }
    return m_firstWindow == x11->m_firstWindow;
}

std::uint32_t X11RunningAppInstance::frontWindow() const
{
    if (!m_source || m_windows.empty()) {
        return 0;
    }
    // The topmost of its app windows (any of its windows when none is an app window).
    const std::vector<std::uint32_t> stacking = m_source->stackingOrder();
    for (bool appOnly : {true, false}) {
        for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
            for (std::size_t i = 0; i < m_windows.size(); ++i) {
                if (m_windows[i] == *it && (!appOnly || m_windowIsApp[i])) {
                    return *it;
                }
            }
        }
    }
    return m_windows.front();
}

bool X11RunningAppInstance::activate()
{
    if (!m_source || m_windows.empty() || isTerminated()) {
        return false;
    }
    return m_source->activate(frontWindow());
}

std::optional<QString> X11RunningAppInstance::frontWindowTitle() const
{
    const std::uint32_t window = frontWindow();
    if (window == 0 || !m_source) {
        return std::nullopt;
    }
    for (const X11ClientWindow& client : m_source->windows()) {
        if (client.window == window) {
            return client.title.isEmpty() ? std::nullopt : std::optional(client.title);
        }
    }
    return std::nullopt;
}

X11RunningApps::X11RunningApps(const DesktopEntryIndex& index, const QString& display, QObject* parent)
    : QObject(parent)
    , m_index(index)
    , m_windows(std::make_unique<X11ClientWindows>(display))
{
}

X11RunningApps::~X11RunningApps() = default;

bool X11RunningApps::isConnected() const
{
    return m_windows->isConnected();
}

void X11RunningApps::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    const auto notify = [this] {
        if (onChange) {
            onChange();
        }
    };
    connect(m_windows.get(), &X11ClientWindows::changed, this, notify);
    connect(&m_index, &DesktopEntryIndex::changed, this, notify);
}

std::vector<RunningAppInstancePtr> X11RunningApps::snapshot()
{
    m_windows->sync();
    const std::vector<X11ClientWindow>& windows = m_windows->windows();

    std::vector<std::shared_ptr<X11RunningAppInstance>> order;
    QHash<qint32, std::shared_ptr<X11RunningAppInstance>> byPid;
    QHash<QString, std::shared_ptr<X11RunningAppInstance>> byClass; // windows without a pid
    QHash<X11RunningAppInstance*, const X11ClientWindow*> hintWindow;
    QSet<qint32> deadPids;

    QSet<qint32> unreadablePids;
    for (const X11ClientWindow& window : windows) {
        std::shared_ptr<X11RunningAppInstance> instance;
        if (deadPids.contains(window.pid)) {
            continue;
        }
        if (window.pid > 0 && !unreadablePids.contains(window.pid)) {
            instance = byPid.value(window.pid);
            if (!instance) {
                const auto identity = ProcessInfo::identity(window.pid);
                if (!identity && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(window.pid))) {
                    deadPids.insert(window.pid); // quit already; its windows are about to go
                    continue;
                }
                if (!identity) {
                    unreadablePids.insert(window.pid);
                }
            }
        }
        if (window.pid > 0 && !unreadablePids.contains(window.pid)) {
            if (!instance) {
                const auto identity = ProcessInfo::identity(window.pid);
                if (!identity) {
                    continue;
                }
                instance = m_byProcess.value(*identity);
                if (!instance) {
                    instance = std::make_shared<X11RunningAppInstance>(*identity, QPointer<X11ClientWindows>(m_windows.get()));
                    m_byProcess.insert(*identity, instance);
                }
                byPid.insert(window.pid, instance);
            }
        } else {
            // Without a readable process, the windows of one WM_CLASS count as one app.
            const QString key = window.wmClassInstance + QLatin1Char('\n') + window.wmClassClass;
            instance = byClass.value(key);
            if (!instance) {
                for (const auto& known : std::as_const(m_byWindow)) {
                    if (std::find(known->m_windows.begin(), known->m_windows.end(), window.window) != known->m_windows.end()) {
                        instance = known;
                        break;
                    }
                }
                if (!instance) {
                    instance = std::make_shared<X11RunningAppInstance>(window.window, QPointer<X11ClientWindows>(m_windows.get()));
                    m_byWindow.insert(window.window, instance);
                }
                byClass.insert(key, instance);
            }
        }
        if (!hintWindow.contains(instance.get())) {
            order.push_back(instance);
            instance->m_windows.clear();
            instance->m_windowIsApp.clear();
            instance->m_isRegular = false;
            instance->m_isHidden = true;
            hintWindow.insert(instance.get(), &window);
        }
        instance->m_windows.push_back(window.window);
        instance->m_windowIsApp.push_back(window.isAppWindow);
        if (window.isAppWindow) {
            if (!instance->m_isRegular) {
                hintWindow.insert(instance.get(), &window); // hints come from its first app window
            }
            instance->m_isRegular = true;
            instance->m_isHidden = instance->m_isHidden && window.isHidden;
        }
    }

    for (const auto& instance : order) {
        const X11ClientWindow* hints = hintWindow.value(instance.get());
        instance->m_isHidden = instance->m_isRegular && instance->m_isHidden;
        const auto id = m_index.resolve(AppHints {hints->gtkApplicationId, hints->kdeDesktopFile, instance->m_sandboxAppId,
                                                  hints->wmClassInstance, hints->wmClassClass, instance->m_executable});
        instance->m_bundleIdentifier = id;
        const auto entry = id ? m_index.entry(*id) : std::nullopt;
        instance->m_bundlePath = entry ? std::optional<QString>(entry->path) : std::nullopt;
        if (entry && !entry->name.isEmpty()) {
            instance->m_name = entry->name;
        } else if (!hints->wmClassClass.isEmpty()) {
            instance->m_name = hints->wmClassClass;
        } else if (!instance->m_executable.isEmpty()) {
            instance->m_name = instance->m_executable;
        } else {
            instance->m_name = std::nullopt;
        }
    }

    // Forget what left: window-keyed apps at once, processes once they have quit.
    QSet<X11RunningAppInstance*> present;
    for (const auto& instance : order) {
        present.insert(instance.get());
    }
    for (auto it = m_byWindow.begin(); it != m_byWindow.end();) {
        if (!present.contains(it->get())) {
            (*it)->m_gone = true;
            (*it)->m_windows.clear();
            it = m_byWindow.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_byProcess.begin(); it != m_byProcess.end();) {
        if (!present.contains(it->get())) {
            (*it)->m_windows.clear();
            if ((*it)->isTerminated()) {
                it = m_byProcess.erase(it);
                continue;
            }
        }
        ++it;
    }

    return std::vector<RunningAppInstancePtr>(order.begin(), order.end());
}

std::unique_ptr<RunningAppsInventory> makeRunningAppsInventory(std::shared_ptr<LeftPanelAppRows> model,
                                                               const DesktopEntryIndex& index)
{
    const QString own = QGuiApplication::desktopFileName();
    std::optional<QString> ownBundleIdentifier;
    if (!own.isEmpty()) {
        ownBundleIdentifier = own.endsWith(QLatin1String(".desktop")) ? own.chopped(8) : own;
    }
    return std::make_unique<RunningAppsInventory>(std::move(model), std::make_shared<X11RunningApps>(index),
                                                  &ProcessInfo::identity, static_cast<qint32>(getpid()),
                                                  ownBundleIdentifier);
}

} // namespace brenlux
