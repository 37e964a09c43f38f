#include "services/LibraryActivitySummary.h"

#include "services/ActivityPanelData.h"

#include <QCoreApplication>

#include <algorithm>

namespace brenlux {

namespace {

QString text(const char* source) { return QCoreApplication::translate("Activity", source); }

int weekColumns(int months)
{
    return months * 52 < 12 ? 1 : months * 52 / 12;
}

} // namespace

LibraryActivityTone activityTone(double seconds, double goalSeconds)
{
    if (seconds >= goalSeconds) {
        return LibraryActivityTone::green;
    }
    if (seconds >= goalSeconds * 0.25) {
        return LibraryActivityTone::yellow;
    }
    return LibraryActivityTone::red;
}

std::vector<LibraryActivityRow> topActivityRows(const QStringList& dayKeys, const ActivityDays& days,
                                                const ActivityRules& rules)
{
    struct Total {
        QString bundle;
        QString name;
        double seconds = 0;
    };
    std::vector<Total> totals;
    QHash<QString, std::size_t> index;
    for (const QString& key : dayKeys) {
        const auto day = days.constFind(key);
        if (day == days.cend()) {
            continue;
        }
        for (auto app = day->cbegin(); app != day->cend(); ++app) {
            const auto found = index.constFind(app.key());
            if (found == index.cend()) {
                index.insert(app.key(), totals.size());
                totals.push_back({app.key(), app->name, app->seconds});
            } else {
                totals[*found].seconds += app->seconds;
            }
        }
    }
    std::stable_sort(totals.begin(), totals.end(), [](const Total& a, const Total& b) { return a.seconds > b.seconds; });
    std::vector<LibraryActivityRow> rows;
    for (std::size_t i = 0; i < totals.size() && i < 5; ++i) {
        const int minutes = static_cast<int>(totals[i].seconds / 60);
        if (minutes >= 1) {
            rows.push_back({totals[i].bundle, totals[i].name, minutes, activityTone(totals[i].seconds, rules.goalSeconds)});
        }
    }
    return rows;
}

std::optional<LibraryActivitySummary> makeLibraryActivitySummary(const ActivityDays& days, const QDateTime& now,
                                                                 const UserCalendar& calendar,
                                                                 const ActivityRules& rules)
{
    const bool anyTime = std::any_of(days.cbegin(), days.cend(), [](const QMap<QString, AppDayUsage>& apps) {
        return std::any_of(apps.cbegin(), apps.cend(), [](const AppDayUsage& usage) { return usage.seconds > 0; });
    });
    if (!anyTime) {
        return std::nullopt;
    }
    const UserCalendar mondayFirst = calendar.withFirstWeekday(Qt::Monday);
    const QDate today = mondayFirst.dayOf(now);
    auto total = [&days](const QDate& day) { return activityDayTotal(days, activityDayKey(day)); };
    const double streakThreshold = rules.countProductiveDaysOnly ? rules.goalSeconds : ActivityPanelData::kActiveSeconds;
    auto counts = [&](const QDate& day) { return total(day) >= streakThreshold; };

    LibraryActivitySummary summary;
    summary.showsCurrentStreak = rules.showCurrentStreak;
    summary.showsBestStreak = rules.showBestStreak;

    // Heatmap, month labels and day details.
    const int columns = weekColumns(rules.historyMonths);
    const QDate first = today.addDays(-(today.dayOfWeek() % 7)).addDays(-7 * (columns - 1));
    summary.heatmap.assign(7, std::vector<ActivityLevel>(static_cast<std::size_t>(columns), ActivityLevel::outside));
    std::vector<LibraryActivityMonthLabel> labels;
    for (int column = 0; column < columns; ++column) {
        const QDate start = first.addDays(7 * column);
        const QDate previous = start.addDays(-7);
        if (column == 0 || previous.month() != start.month() || previous.year() != start.year()) {
            labels.push_back({column, mondayFirst.format(start, QStringLiteral("MMM"))});
        }
        for (int row = 0; row < 7; ++row) {
            const QDate day = start.addDays(row);
            if (day > today) {
                continue;
            }
            summary.heatmap[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                = activityLevel(total(day), rules.goalSeconds);
            LibraryActivityDayDetail detail = activityDayDetail(days, day, rules);
            if (day != today) {
                detail.title = mondayFirst.format(day, QStringLiteral("EEEEMMMMd"));
            }
            summary.dayDetails.insert({row, column}, std::move(detail));
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i + 1 < labels.size() && labels[i + 1].column - labels[i].column <= 1) {
            continue;
        }
        summary.monthLabels.push_back(labels[i]);
        summary.months << labels[i].label;
    }
    summary.overviewFirstMonth = mondayFirst.format(first, QStringLiteral("MMMM"));
    summary.overviewLastMonth = mondayFirst.format(today, QStringLiteral("MMMM"));

    // Streaks.
    QDate walk = counts(today) ? today : today.addDays(-1);
    while (counts(walk)) {
        ++summary.currentStreakDays;
        walk = walk.addDays(-1);
    }
    int best = 0;
    int run = 0;
    std::optional<QDate> previous;
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        if (activityDayTotal(days, day.key()) < streakThreshold) {
            continue;
        }
        const std::optional<QDate> date = dateFromDayKey(day.key());
        if (!date) {
            continue;
        }
        run = previous && previous->daysTo(*date) == 1 ? run + 1 : 1;
        best = std::max(best, run);
        previous = date;
    }
    summary.bestStreakDays = std::max(best, summary.currentStreakDays);

    // This week (Monday first) and this month.
    QStringList weekKeys;
    double weekSeconds = 0;
    for (QDate day = mondayFirst.weekStart(today); day <= today; day = day.addDays(1)) {
        weekKeys << activityDayKey(day);
        weekSeconds += total(day);
    }
    summary.thisWeekMinutes = static_cast<int>(weekSeconds / 60);
    for (QDate day(today.year(), today.month(), 1); day <= today; day = day.addDays(1)) {
        ++summary.productiveDaysOutOf;
        if (total(day) >= rules.goalSeconds) {
            ++summary.productiveDays;
        }
    }

    // The last five days, newest first.
    for (int back = 0; back < 5; ++back) {
        const QDate day = today.addDays(-back);
        const double seconds = total(day);
        const QString title = back == 0 ? text("Today")
            : back == 1                 ? text("Yesterday")
                                        : mondayFirst.format(day, QStringLiteral("EEEE"));
        summary.recentDays.push_back({QStringLiteral("live.recent.") + activityDayKey(day), title,
                                      static_cast<int>(seconds / 60), activityTone(seconds, rules.goalSeconds)});
    }

    summary.breakdown = topActivityRows(weekKeys, days, rules);
    QStringList monthKeys;
    for (int back = 0; back < 30; ++back) {
        monthKeys << activityDayKey(today.addDays(-back));
    }
    summary.topApps = topActivityRows(monthKeys, days, rules);
    return summary;
}

} // namespace brenlux
