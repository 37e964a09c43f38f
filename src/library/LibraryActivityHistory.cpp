#include "library/LibraryActivityHistory.h"

#include "library/LibraryContentHost.h"

namespace brenlux {

LibraryActivityHistory::LibraryActivityHistory(LibraryContentHost& host)
    : m_host(host)
{
}

void LibraryActivityHistory::setRange(ActivityHistoryRange range)
{
    if (range == m_range) {
        return;
    }
    m_range = range;
    m_host.publishChange();
}

void LibraryActivityHistory::applySummary(const std::optional<LibraryActivitySummary>& activity)
{
    if (activity == m_host.currentContent().activity) {
        return;
    }
    LibraryOverviewContent next = m_host.currentContent();
    next.activity = activity;
    m_host.applyOwnChange(next);
}

} // namespace brenlux
