#pragma once

#include "core/Subscription.h"
#include "services/UserCalendar.h"
#include "system/RunningAppInstance.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QPointer>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace brenlux {

class AppLaunching;
class Clock;
class DayChangeWatcher;
class DesktopEntryIndex;
class LiveCalendar;
class PreferenceStore;
class RightPanelWiring;
class Scheduler;
class SettingsModel;
class VdirCalendarSource;

// The calendar at start-up: the source over the chosen calendar folder, the live calendar over
// it feeding the right panel and the settings, and its refreshes: once a minute, when the day
// or the wall clock or the time zone changes, and when the app becomes active again.
class CalendarWiring {
public:
    static constexpr std::chrono::seconds kRefreshInterval {60};
    static constexpr std::chrono::seconds kClockCheckInterval {10};
    static constexpr std::chrono::seconds kClockJumpTolerance {2};
    // Preference keys: the chosen folder, and the addresses that stand for the user.
    static constexpr const char* kFolderKey = "calendarFolder";
    static constexpr const char* kOwnerAddressesKey = "calendarOwnerAddresses";

    using FolderChooser = std::function<void(const QString& start, std::function<void(std::optional<QString>)>)>;

    CalendarWiring(PreferenceStore& store, FolderChooser chooseFolder, const Clock& clock, Scheduler& scheduler,
                   std::function<UserCalendar()> calendar = &UserCalendar::current);
    // A folder dialog that does not block, a child of the window `parent` gives when it opens
    // (none: a window of its own).
    static FolderChooser folderDialog(std::function<QWindow*()> parent = {});
    // Where a window of `size` stands in `area` beside `owner`: centred in the wider part of the
    // area left or right of it, clear of it when it fits there.
    static QPoint besideWindow(const QRect& owner, const QRect& area, const QSize& size);
    ~CalendarWiring();

    VdirCalendarSource& source() const { return *m_source; }
    LiveCalendar& live() const { return *m_live; }

    // The right panel's calendar and creator, the settings' access action and mirrors, and
    // the refresh triggers.
    void wire(SettingsModel& settings, RightPanelWiring* rightPanel);
    // The settings' declined-events flag and excluded calendars to the live calendar.
    void followSettings(SettingsModel& settings);
    // The right panel's "Open in Calendar": the preferred application for calendar files
    // (text/calendar, chosen by the mimeapps.list files `listFiles` among the apps of `index`,
    // both read at each use), brought to the front when `runningInstance` has it, otherwise
    // launched by `launcher`. While no installed app takes calendar files the panel has no such
    // action (the card dims the button); a change of the index offers it again.
    static void wireCalendarApp(RightPanelWiring* rightPanel, const DesktopEntryIndex& index,
                                std::function<RunningAppInstancePtr(const QString&)> runningInstance,
                                std::shared_ptr<AppLaunching> launcher, QStringList listFiles);

    // Compares the wall clock with the monotonic one and the time zone with the last seen.
    void checkClock();

private:
    PreferenceStore& m_store;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::shared_ptr<VdirCalendarSource> m_source;
    std::unique_ptr<LiveCalendar> m_live;
    std::unique_ptr<DayChangeWatcher> m_dayChanges;
    SubscriptionBag m_subscriptions;
    qint64 m_lastWallMs = 0;
    std::uint64_t m_lastUptime = 0;
    QByteArray m_lastZone;
};

} // namespace brenlux
