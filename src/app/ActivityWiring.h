#pragma once

#include "core/Subscription.h"
#include "services/LibraryActivitySummary.h"
#include "services/UserCalendar.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class ActivityRecorder;
class ActivityStoring;
class ActivitySystem;
class Clock;
class LibraryModel;
class RightPanelModel;
class Scheduler;
class SettingsModel;
struct LibraryWorkspace;

// The activity recorder at start-up and quit: made over the activity store and the machine,
// its days combined with the activity settings and the library's workspaces into the right
// panel's heatmap and today's day and into the library's activity summary; the library's
// history length follows the activity settings, and the settings' reset action points at it.
class ActivityWiring {
public:
    ActivityWiring(std::unique_ptr<ActivityStoring> store, std::unique_ptr<ActivitySystem> system, const Clock& clock,
                   Scheduler& scheduler, std::optional<QString> ownId,
                   std::function<UserCalendar()> calendar = &UserCalendar::current);
    ~ActivityWiring();

    ActivityRecorder& recorder() const { return *m_recorder; }
    ActivitySystem& system() const { return *m_system; }

    // The activity value of the days, the settings and the workspaces, now and on each change.
    void connect(SettingsModel& settings, RightPanelModel* panel, LibraryModel* library);
    void start();
    // Quit: the time up to now is counted and saved.
    void stop();

    // Also receives each library summary the library model is given (none while nothing is recorded).
    std::function<void(const std::optional<LibraryActivitySummary>&)> applyLibrarySummary;

private:
    void refresh();

    std::unique_ptr<ActivityStoring> m_store;
    std::unique_ptr<ActivitySystem> m_system;
    const Clock& m_clock;
    std::function<UserCalendar()> m_calendar;
    std::unique_ptr<ActivityRecorder> m_recorder;
    QPointer<SettingsModel> m_settings;
    QPointer<RightPanelModel> m_panel;
    QPointer<LibraryModel> m_library;
    std::optional<QList<LibraryWorkspace>> m_workspaces;
    SubscriptionBag m_subscriptions;
};

} // namespace brenlux
