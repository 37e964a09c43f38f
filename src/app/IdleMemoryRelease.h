#pragma once

#include "core/Subscription.h"

#include <QObject>

#include <chrono>
#include <functional>

class QQmlEngine;

namespace brenlux {

class AppWindowPresenter;
class Scheduler;
class SidePanelController;

// Gives the heap's free pages back to the system once the app has been quiet for a while after
// letting go of something large (a closed window's views, start-up's passing work, a panel's
// results): malloc otherwise keeps freed pages for the process. Requests that come within the
// quiet time are served by one release, a quiet time after the last of them.
class IdleMemoryRelease final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kQuietTime {500};

    IdleMemoryRelease(Scheduler& scheduler, std::function<void()> release,
                      std::chrono::milliseconds quietTime = kQuietTime);

    void request();
    bool isPending() const { return m_pending.isActive(); }

    // Requests a release each time the panel has hidden.
    void followPanel(SidePanelController& panel);
    // Requests a release each time a closed window's views have been let go of.
    void followWindows(AppWindowPresenter& windows);

private:
    Scheduler& m_scheduler;
    std::function<void()> m_release;
    std::chrono::milliseconds m_quietTime;
    Subscription m_pending;
};

// The app's release: the views' engine drops unused components and collects its script heap,
// SQLite drops its page caches (read again from the files when next needed) and the heap hands
// its free pages back.
std::function<void()> releaseFreedMemory(QQmlEngine& engine);

} // namespace brenlux
