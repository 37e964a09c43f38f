#include "app/IdleMemoryRelease.h"

#include "app/AppWindowPresenter.h"
#include "core/Scheduler.h"
#include "panels/SidePanelController.h"

#include <QPointer>

namespace brenlux {

IdleMemoryRelease::IdleMemoryRelease(Scheduler& scheduler, std::function<void()> release,
                                     std::chrono::milliseconds quietTime)
    : m_scheduler(scheduler)
    , m_release(std::move(release))
    , m_quietTime(quietTime)
{
}

void IdleMemoryRelease::request()
{
    m_pending = m_scheduler.schedule(m_quietTime, [this] {
        m_pending.reset();
        if (m_release) {
            m_release();
        }
    });
}

void IdleMemoryRelease::followPanel(SidePanelController& panel)
{
    QPointer<IdleMemoryRelease> self(this);
    panel.addPhaseObserver([self](SidePanelController::Phase phase) {
        if (self && phase == SidePanelController::Phase::hidden) {
            self->request();
        }
    });
}

void IdleMemoryRelease::followWindows(AppWindowPresenter& windows)
{
    QPointer<IdleMemoryRelease> self(this);
    auto earlier = std::move(windows.onViewsDropped);
    windows.onViewsDropped = [self, earlier = std::move(earlier)](AppWindow window) {
        if (earlier) {
            earlier(window);
        }
        if (self) {
            self->request();
        }
    };
}

} // namespace brenlux
