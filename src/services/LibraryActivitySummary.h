#pragma once

#include "library/LibraryActivitySummary.h"
#include "persistence/ActivityStore.h"
#include "services/RightPanelRecords.h"
#include "services/ActivityRules.h"
#include "services/UserCalendar.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace brenlux {

// Green at the goal, yellow from a quarter of it, red below.
LibraryActivityTone activityTone(double seconds, double goalSeconds);

// The summary of already filtered days at `now`; none while no app has any time.
std::optional<LibraryActivitySummary> makeLibraryActivitySummary(const ActivityDays& days, const QDateTime& now,
                                                                 const UserCalendar& calendar,
                                                                 const ActivityRules& rules);
// Up to five apps with the most time over the given days, each with at least a minute.
std::vector<LibraryActivityRow> topActivityRows(const QStringList& dayKeys, const ActivityDays& days,
                                                const ActivityRules& rules);

} // namespace brenlux
