#include "persistence/WorkspaceLauncher.h"

#include "core/Scheduler.h"
#include "persistence/LastSession.h"
#include "io/xdg/DesktopEntry.h"

#include <memory>

namespace brenlux {

bool openTabInBrowser(SessionTabOpening& opener, const QString& url, const QString& browser)
{
    const auto address = sessionTabUrl(url);
    if (!isValidDesktopFileId(browser) || !address) {
        return false;
    }
    opener.open({*address}, browser);
    return true;
}

WorkspaceLauncher::WorkspaceLauncher(std::function<RunningAppInstancePtr(const QString&)> runningInstance,
                                     std::shared_ptr<AppLaunching> launcher, Scheduler& scheduler)
    : m_runningInstance(std::move(runningInstance))
    , m_launcher(std::move(launcher))
    , m_scheduler(scheduler)
{
}

void WorkspaceLauncher::note(const QString& bundleIdentifier, const QString& text)
{
    if (m_diagnostics.size() >= kMaxNotes) {
        m_diagnostics.removeFirst();
    }
    m_diagnostics.append(bundleIdentifier + QStringLiteral(": ") + text);
}

bool WorkspaceLauncher::open(const QStringList& requested, const QSet<QString>& startedWithAddresses)
{
    QStringList apps;
    for (const auto& app : requested) {
        if (!apps.contains(app)) {
            apps.append(app);
        }
    }
    if (apps.isEmpty()) {
        return false;
    }
    m_settle.reset();
    QStringList launched;
    for (qsizetype i = 1; i < apps.size(); ++i) {
        if (m_runningInstance(apps[i])) {
            continue;
        }
        if (startedWithAddresses.contains(apps[i])) {
            note(apps[i], QStringLiteral("starts with its addresses"));
            launched.append(apps[i]);
        } else if (m_launcher->launch(apps[i])) {
            note(apps[i], QStringLiteral("launch requested"));
            launched.append(apps[i]);
        } else {
            note(apps[i], QStringLiteral("not installed"));
        }
    }
    const QString& first = apps.first();
    if (const auto instance = m_runningInstance(first)) {
        if (instance->activate()) {
            note(first, QStringLiteral("activated"));
        } else {
            note(first, QStringLiteral("activate refused"));
            if (launched.isEmpty()) {
                return false;
            }
        }
    } else if (startedWithAddresses.contains(first)) {
        note(first, QStringLiteral("starts with its addresses"));
    } else if (m_launcher->launch(first)) {
        note(first, QStringLiteral("launch requested"));
    } else {
        note(first, QStringLiteral("not installed"));
        if (launched.isEmpty()) {
            return false;
        }
    }
    if (!launched.isEmpty()) {
        settleFront(first, launched);
    }
    closePanel();
    return true;
}

void WorkspaceLauncher::settleFront(const QString& first, const QStringList& launched)
{
    auto elapsed = std::make_shared<std::chrono::milliseconds>(0);
    m_settle = m_scheduler.scheduleRepeating(kSettleCheck, [this, first, launched, elapsed] {
        *elapsed += kSettleCheck;
        const bool allRunning = std::all_of(launched.begin(), launched.end(),
                                            [&](const QString& id) { return m_runningInstance(id) != nullptr; });
        if (!allRunning && *elapsed < kSettleTime) {
            return;
        }
        if (const auto instance = m_runningInstance(first)) {
            instance->activate();
        }
        m_settle.reset();
    });
}

} // namespace brenlux
