#include "services/ActivityPanelData.h"

#include <QCoreApplication>

#include <algorithm>

namespace brenlux {

namespace {

QString today() { return QCoreApplication::translate("Activity", "Today"); }

QDate sundayOf(const QDate& day)
{
    return day.addDays(-(day.dayOfWeek() % 7));
}

} // namespace

QDate activityHeatmapStart(const QDate& today)
{
    return sundayOf(today).addDays(-7 * (ActivityPanelData::kWeeks - 1));
}

double activityDayTotal(const ActivityDays& days, const QString& key)
{
    double total = 0;
    const auto day = days.constFind(key);
    if (day == days.cend()) {
        return 0;
    }
    for (const AppDayUsage& usage : *day) {
        total += usage.seconds;
    }
    return total;
}

ActivityLevel activityLevel(double seconds, double goalSeconds)
{
    if (seconds < ActivityPanelData::kActiveSeconds) {
        return ActivityLevel::none;
    }
    if (seconds < goalSeconds * 0.25) {
        return ActivityLevel::low;
    }
    if (seconds < goalSeconds * 0.5) {
        return ActivityLevel::medium;
    }
    if (seconds < goalSeconds) {
        return ActivityLevel::high;
    }
    return ActivityLevel::full;
}

ActivityPanelData::Layout activityMonths(const ActivityDays& days, const QDateTime& now, const UserCalendar& calendar,
                                         const ActivityRules& rules)
{
    ActivityPanelData::Layout layout;
    const QString todayKey = activityDayKey(now, calendar);
    const QDate start = activityHeatmapStart(calendar.dayOf(now));
    std::vector<QDate> monthStarts;
    int todayWeek = -1;
    for (int week = 0; week < ActivityPanelData::kWeeks; ++week) {
        const QDate sunday = start.addDays(7 * week);
        const QDate monthStart(sunday.year(), sunday.month(), 1);
        std::vector<ActivityLevel> column;
        column.reserve(7);
        for (int row = 0; row < 7; ++row) {
            const QString key = activityDayKey(sunday.addDays(row));
            if (key > todayKey) {
                column.push_back(ActivityLevel::outside);
                continue;
            }
            column.push_back(activityLevel(activityDayTotal(days, key), rules.goalSeconds));
            if (key == todayKey) {
                todayWeek = week;
                layout.today.row = row;
            }
        }
        if (monthStarts.empty() || monthStarts.back() != monthStart) {
            monthStarts.push_back(monthStart);
            ActivityMonth month;
            month.id = QStringLiteral("live.activity.month.") + activityDayKey(monthStart);
            month.continuous = true;
            layout.months.push_back(std::move(month));
        }
        layout.months.back().weeks.push_back(std::move(column));
        if (week == todayWeek) {
            layout.today.month = static_cast<int>(layout.months.size()) - 1;
            layout.today.column = static_cast<int>(layout.months.back().weeks.size()) - 1;
            layout.todayGlobalColumn = week;
        }
    }
    for (std::size_t i = 0; i < layout.months.size(); ++i) {
        if (layout.months[i].weeks.size() >= 2) {
            layout.months[i].label = calendar.format(monthStarts[i], QStringLiteral("MMM"));
        }
    }
    return layout;
}

LibraryActivityDayDetail activityDayDetail(const ActivityDays& days, const QDate& day, const ActivityRules& rules)
{
    LibraryActivityDayDetail detail;
    detail.title = today();
    const QString key = activityDayKey(day);
    std::vector<AppDayUsage> apps;
    double total = 0;
    if (const auto found = days.constFind(key); found != days.cend()) {
        for (const AppDayUsage& usage : *found) {
            apps.push_back(usage);
            total += usage.seconds;
        }
    }
    if (total >= rules.goalSeconds) {
        detail.status = QCoreApplication::translate("Activity", "Productive day");
    }
    detail.activeMinutes = static_cast<int>(total / 60);
    std::stable_sort(apps.begin(), apps.end(),
                     [](const AppDayUsage& a, const AppDayUsage& b) { return a.seconds > b.seconds; });
    for (std::size_t i = 0; i < apps.size() && i < 4; ++i) {
        detail.items.push_back({apps[i].name, LibraryActivityDayDetail::Duration {static_cast<int>(apps[i].seconds / 60)}});
    }
    return detail;
}

std::optional<RightPanelActivityDay> activityDay(int month, int column, int row, const ActivityDays& days,
                                                 const QDateTime& now, const UserCalendar& calendar,
                                                 const ActivityRules& rules)
{
    const ActivityPanelData::Layout layout = activityMonths({}, now, calendar, ActivityRules::standard());
    if (month < 0 || month >= static_cast<int>(layout.months.size())) {
        return std::nullopt;
    }
    const auto& weeks = layout.months[static_cast<std::size_t>(month)].weeks;
    if (column < 0 || column >= static_cast<int>(weeks.size())) {
        return std::nullopt;
    }
    const auto& cells = weeks[static_cast<std::size_t>(column)];
    if (row < 0 || row >= 7 || row >= static_cast<int>(cells.size())
        || cells[static_cast<std::size_t>(row)] == ActivityLevel::outside) {
        return std::nullopt;
    }
    int globalColumn = column;
    for (int i = 0; i < month; ++i) {
        globalColumn += static_cast<int>(layout.months[static_cast<std::size_t>(i)].weeks.size());
    }
    const QDate date = activityHeatmapStart(calendar.dayOf(now)).addDays(globalColumn * 7 + row);
    if (!date.isValid()) {
        return std::nullopt;
    }
    const QString key = activityDayKey(date);
    const bool isToday = key == activityDayKey(now, calendar);
    RightPanelActivityDay day;
    day.detail = activityDayDetail(days, date, rules);
    if (!isToday) {
        day.detail.title = calendar.format(date, QStringLiteral("EEEEMMMMd"));
    }
    day.id = isToday ? QStringLiteral("live.activity.today") : QStringLiteral("live.activity.day.") + key;
    day.libraryDay = {row, globalColumn};
    day.month = month;
    day.column = column;
    day.row = row;
    day.dateKey = key;
    return day;
}

std::optional<RightPanelActivityDay> activityDayForKey(const QString& key, const ActivityDays& days,
                                                       const QDateTime& now, const UserCalendar& calendar,
                                                       const ActivityRules& rules)
{
    const std::optional<QDate> date = dateFromDayKey(key);
    if (!date) {
        return std::nullopt;
    }
    const qint64 offset = activityHeatmapStart(calendar.dayOf(now)).daysTo(*date);
    if (offset < 0) {
        return std::nullopt;
    }
    int column = static_cast<int>(offset / 7);
    const int row = static_cast<int>(offset % 7);
    const ActivityPanelData::Layout layout = activityMonths({}, now, calendar, ActivityRules::standard());
    for (std::size_t month = 0; month < layout.months.size(); ++month) {
        const int weeks = static_cast<int>(layout.months[month].weeks.size());
        if (column < weeks) {
            auto day = activityDay(static_cast<int>(month), column, row, days, now, calendar, rules);
            if (day && day->dateKey == key) {
                return day;
            }
            return std::nullopt;
        }
        column -= weeks;
    }
    return std::nullopt;
}

RightPanelActivityDay activityToday(const ActivityPanelData::Layout& layout, const ActivityDays& days,
                                    const QDateTime& now, const UserCalendar& calendar, const ActivityRules& rules)
{
    RightPanelActivityDay day;
    day.id = QStringLiteral("live.activity.today");
    day.libraryDay = {layout.today.row, layout.todayGlobalColumn};
    day.month = layout.today.month;
    day.column = layout.today.column;
    day.row = layout.today.row;
    day.detail = activityDayDetail(days, calendar.dayOf(now), rules);
    day.dateKey = activityDayKey(now, calendar);
    return day;
}

} // namespace brenlux
