#pragma once

#include "library/LibraryTypes.h"
#include "preferences/SettingsEnums.h"

#include <optional>

namespace brenlux {

class LibraryContentHost;

// The library's activity: the summary the activity service computed, kept in the content, and
// the history length the activity page shows. Part of LibraryModel, which publishes its state.
class LibraryActivityHistory {
public:
    explicit LibraryActivityHistory(LibraryContentHost& host);

    ActivityHistoryRange range() const { return m_range; }
    // Publishes only a different range.
    void setRange(ActivityHistoryRange range);
    // The summary as an own change of the content, made only when it differs from the content's.
    void applySummary(const std::optional<LibraryActivitySummary>& activity);

private:
    LibraryContentHost& m_host;
    ActivityHistoryRange m_range = ActivityHistoryRange::sixMonths;
};

} // namespace brenlux
