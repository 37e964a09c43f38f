#pragma once

#include "persistence/ActivityStore.h"
#include "preferences/SettingsEnums.h"

#include <QList>
#include <QString>

#include <set>
#include <span>

namespace brenlux {

struct ActivitySettings;
struct LibraryWorkspace;

// Which recorded app time counts toward the activity widgets, with the daily goal, the streak
// choices and the history length the heatmap and summary builders read. The recorder keeps
// every app's time; these rules only narrow what is shown.
struct ActivityRules {
    std::set<ActivitySource> sources;
    std::set<QString> workspaceBundles;
    double goalSeconds = 14400;
    bool countProductiveDaysOnly = false;
    bool showCurrentStreak = true;
    bool showBestStreak = true;
    int historyMonths = 6;

    bool operator==(const ActivityRules&) const = default;

    // Every source, no workspace apps, a four-hour goal, six months.
    static const ActivityRules& standard();
    // From the activity settings and the app ids of the saved workspaces.
    static ActivityRules from(const ActivitySettings& settings, std::set<QString> workspaceBundles);

    // The source an app belongs to by its id; never workspaceActivity.
    static ActivitySource source(const QString& bundle);
    bool includes(const QString& bundle) const;
    ActivityDays filteredDays(const ActivityDays& days) const;
};

// The known apps of four sources: ids of the other platform and desktop ids here. An entry
// that ends in "." or "-" matches every id that begins with it; the others match exactly.
namespace ActivityBundles {
std::span<const char* const> codingTime();
std::span<const char* const> aiSessions();
std::span<const char* const> gitActivity();
std::span<const char* const> designActivity();
bool matches(std::span<const char* const> list, const QString& bundle);
} // namespace ActivityBundles

// The app ids of the saved workspaces: each listed app whose id begins with "app:" gives the
// rest of its id, when that is not empty.
std::set<QString> workspaceBundles(const QList<LibraryWorkspace>& workspaces);

} // namespace brenlux
