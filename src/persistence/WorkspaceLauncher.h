#pragma once

#include "core/Subscription.h"
#include "system/AppOpeners.h"
#include "system/RunningAppInstance.h"

#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace brenlux {

class Scheduler;
class SessionTabOpening;

// Opens one address in a browser: only a desktop-file id and an address that parses strictly
// with a scheme get through, the address as one argument. True when it was handed on.
bool openTabInBrowser(SessionTabOpening& opener, const QString& url, const QString& browser);

// Opens a workspace: launches its apps that are not running and brings the first one to the
// front. A launched app's new window takes the focus when it maps, so while the launched apps
// come up (at most kSettleTime) the first app is activated again once they all run.
class WorkspaceLauncher {
public:
    static constexpr std::chrono::milliseconds kSettleTime {5000};
    static constexpr std::chrono::milliseconds kSettleCheck {100};
    static constexpr qsizetype kMaxNotes = 100;

    WorkspaceLauncher(std::function<RunningAppInstancePtr(const QString&)> runningInstance,
                      std::shared_ptr<AppLaunching> launcher, Scheduler& scheduler);

    // Desktop-file ids in workspace order; the first ends in front. Repeats are dropped, the
    // first kept. True when the first app was activated or launched, or another app launched.
    // Apps in `startedWithAddresses` are about to be opened with their addresses, which starts
    // them when they are not running: they are not launched here (that would start them twice),
    // and they count as launched while the first app is kept in front.
    bool open(const QStringList& apps, const QSet<QString>& startedWithAddresses = {});
    void note(const QString& bundleIdentifier, const QString& text);
    const QStringList& diagnostics() const { return m_diagnostics; }

    std::function<void()> closePanel = [] {};

private:
    void settleFront(const QString& first, const QStringList& launched);

    std::function<RunningAppInstancePtr(const QString&)> m_runningInstance;
    std::shared_ptr<AppLaunching> m_launcher;
    Scheduler& m_scheduler;
    QStringList m_diagnostics;
    Subscription m_settle;
};

} // namespace brenlux
