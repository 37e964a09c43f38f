#include "services/ActivityRecorder.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "services/ActivitySystem.h"

#include <QPointer>

BRENLUX_LOG(lcActivity, "activity")

namespace brenlux {

ActivityRecorder::ActivityRecorder(ActivityStoring& store, ActivitySystem& system, UserCalendar calendar,
                                   const Clock& clock, Scheduler& scheduler, std::optional<QString> ownBundleIdentifier,
                                   QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_system(system)
    , m_calendar(std::move(calendar))
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_ownBundleIdentifier(std::move(ownBundleIdentifier))
{
    const QDate today = m_calendar.dayOf(m_clock.now());
    const QString cutoff = activityDayKey(today.addDays(-kRetainedDays));
    if (!m_store.deleteMatching(ActivityDayFilter::before(cutoff))) {
        qCInfo(lcActivity) << "old days were not pruned";
    }
    const ActivityDays stored = m_store.loadAll();
    for (auto day = stored.cbegin(); day != stored.cend(); ++day) {
        if (day.key() >= cutoff) {
            m_days.insert(day.key(), day.value());
        }
    }
}

ActivityRecorder::~ActivityRecorder() = default;

void ActivityRecorder::start()
{
    if (m_running || m_stopped) {
        return;
    }
    m_running = true;
    m_lastRead = m_clock.now();
    QPointer<ActivityRecorder> self(this);
    m_timer = m_scheduler.scheduleRepeating(kSampleInterval, [self] {
        if (self) {
            self->sample();
        }
    });
    m_saveTimer = m_scheduler.scheduleRepeating(kSaveInterval, [self] {
        if (self) {
            self->saveDirtyDays();
        }
    });
    m_observers.add(connect(&m_system, &ActivitySystem::becameInactive, this, &ActivityRecorder::pause));
    m_observers.add(connect(&m_system, &ActivitySystem::becameActive, this, &ActivityRecorder::resume));
}

void ActivityRecorder::stop()
{
    sample();
    m_timer.reset();
    m_saveTimer.reset();
    m_observers.reset();
    m_running = false;
    m_stopped = true;
    saveDirtyDays();
}

void ActivityRecorder::sample()
{
    const QDateTime now = m_clock.now();
    const std::optional<QDateTime> last = m_lastRead;
    m_lastRead = now;
    if (m_paused || !last) {
        return;
    }
    const double elapsed = static_cast<double>(last->msecsTo(now)) / 1000.0;
    if (!(elapsed > 0 && elapsed <= kLongestInterval)) {
        return;
    }
    if (!(m_system.secondsSinceLastInput() < kIdleLimit)) {
        return;
    }
    const std::optional<FrontmostApplication> front = m_system.frontmostApplication();
    if (!front || front->bundleIdentifier.isEmpty() || front->bundleIdentifier == m_ownBundleIdentifier) {
        return;
    }
    const QString key = activityDayKey(now, m_calendar);
    AppDayUsage& usage = m_days[key][front->bundleIdentifier];
    usage.name = front->name;
    usage.seconds += elapsed;
    m_dirty.insert(key);
    emit daysChanged();
}

void ActivityRecorder::saveDirtyDays()
{
    if (m_dirty.empty()) {
        return;
    }
    ActivityDays changed;
    for (const QString& key : m_dirty) {
        changed.insert(key, m_days.value(key));
    }
    if (m_store.save(changed)) {
        m_dirty.clear();
    } else {
        qCInfo(lcActivity) << "saving" << m_dirty.size() << "days failed; kept for the next save";
    }
}

void ActivityRecorder::pause()
{
    sample();
    m_paused = true;
    saveDirtyDays();
}

void ActivityRecorder::resume()
{
    m_paused = false;
    m_lastRead = m_clock.now();
}

bool ActivityRecorder::resetHistory()
{
    if (!m_store.deleteMatching(std::nullopt)) {
        qCInfo(lcActivity) << "the activity history was not deleted";
        return false;
    }
    m_days.clear();
    m_dirty.clear();
    emit daysChanged();
    return true;
}

} // namespace brenlux
