#include "app/ActivityWiring.h"

#include "core/Clock.h"
#include "library/LibraryModel.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "services/ActivityPanelData.h"
#include "services/ActivityRecorder.h"
#include "services/ActivitySystem.h"

namespace brenlux {

ActivityWiring::ActivityWiring(std::unique_ptr<ActivityStoring> store, std::unique_ptr<ActivitySystem> system,
                               const Clock& clock, Scheduler& scheduler, std::optional<QString> ownId,
                               std::function<UserCalendar()> calendar)
    : m_store(std::move(store))
    , m_system(std::move(system))
    , m_clock(clock)
    , m_calendar(std::move(calendar))
    , m_recorder(std::make_unique<ActivityRecorder>(*m_store, *m_system, m_calendar(), clock, scheduler,
                                                    std::move(ownId)))
{
}

ActivityWiring::~ActivityWiring() = default;

void ActivityWiring::connect(SettingsModel& settings, RightPanelModel* panel, LibraryModel* library)
{
    m_settings = &settings;
    m_panel = panel;
    m_library = library;
    if (library != nullptr) {
        m_workspaces = library->content().workspaces;
        library->setActivityHistory(settings.activity().history);
        QPointer<SettingsModel> settingsGuard(&settings);
        library->changeActivityHistory = [settingsGuard](ActivityHistoryRange range) {
            if (!settingsGuard) {
                return;
            }
            ActivitySettings value = settingsGuard->activity();
            value.history = range;
            settingsGuard->setActivity(value);
        };
    }
    ActivityWiring* self = this;
    m_subscriptions << Subscription(QObject::connect(m_recorder.get(), &ActivityRecorder::daysChanged, m_recorder.get(),
                                                     [self] { self->refresh(); }));
    m_subscriptions << Subscription(QObject::connect(&settings, &SettingsModel::activityChanged, m_recorder.get(),
                                                     [self](const ActivitySettings& value) {
                                                         if (self->m_library) {
                                                             self->m_library->setActivityHistory(value.history);
                                                         }
                                                         self->refresh();
                                                     }));
    if (library != nullptr) {
        QPointer<LibraryModel> guard(library);
        m_subscriptions << Subscription(QObject::connect(library, &LibraryModel::changed, m_recorder.get(), [self, guard] {
            if (!guard || self->m_workspaces == guard->content().workspaces) {
                return;
            }
            self->m_workspaces = guard->content().workspaces;
            self->refresh();
        }));
    }
    QPointer<ActivityRecorder> recorder(m_recorder.get());
    settings.resetActivityHistory = [recorder] { return recorder ? recorder->resetHistory() : false; };
    refresh();
}

void ActivityWiring::start()
{
    m_recorder->start();
}

void ActivityWiring::stop()
{
    m_recorder->stop();
}

void ActivityWiring::refresh()
{
    if (!m_settings) {
        return;
    }
    const ActivityRules rules = ActivityRules::from(m_settings->activity(),
                                                    workspaceBundles(m_workspaces.value_or(QList<LibraryWorkspace> {})));
    const ActivityDays filtered = rules.filteredDays(m_recorder->days());
    const QDateTime now = m_clock.now();
    const UserCalendar calendar = m_calendar();
    if (m_panel) {
        const ActivityPanelData::Layout layout = activityMonths(filtered, now, calendar, rules);
        const RightPanelActivityDay today = activityToday(layout, filtered, now, calendar, rules);
        const auto currentCalendar = m_calendar;
        m_panel->activityDayLookup = [filtered, now, rules, currentCalendar](int month, int column, int row) {
            return activityDay(month, column, row, filtered, now, currentCalendar(), rules);
        };
        m_panel->activityDayForDate = [filtered, now, rules, currentCalendar](const QString& key) {
            return activityDayForKey(key, filtered, now, currentCalendar(), rules);
        };
        m_panel->setLiveActivity(layout.months, today);
    }
    const std::optional<LibraryActivitySummary> summary = makeLibraryActivitySummary(filtered, now, calendar, rules);
    if (m_library) {
        m_library->applyContent(summary);
    }
    if (applyLibrarySummary) {
        applyLibrarySummary(summary);
    }
}

} // namespace brenlux
