#include "app/IdleMemoryRelease.h"

#include "app/AppWindowPresenter.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "io/proc/HeapMemory.h"
#include "io/store/SqliteStore.h"
#include "panels/SidePanelController.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>

namespace brenlux {

BRENLUX_LOG(lcMemory, "app")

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

std::function<void()> releaseFreedMemory(QQmlEngine& engine)
{
    return [weak = QPointer(&engine)] {
        QElapsedTimer took;
        took.start();
        if (weak) {
            weak->trimComponentCache();
            weak->collectGarbage();
        }
        SqliteStore::releaseCachedPages();
        HeapMemory::releaseFreePages();
        qCDebug(lcMemory) << "freed memory given back in" << took.nsecsElapsed() / 1000 << "us";
    };
}

} // namespace brenlux
