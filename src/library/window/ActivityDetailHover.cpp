#include "library/window/ActivityDetailHover.h"

namespace brenlux {

ActivityDetailHover ActivityDetailHover::cellEntered(LibraryActivityCellID day) const
{
    ActivityDetailHover next = *this;
    next.cell = day;
    next.isCellHovered = true;
    return next;
}

ActivityDetailHover ActivityDetailHover::cellLeft(LibraryActivityCellID day) const
{
    ActivityDetailHover next = *this;
    next.cell = day;
    next.isCellHovered = false;
    next.lingerToken += 1;
    next.isLingering = true;
    return next;
}

ActivityDetailHover ActivityDetailHover::panelEntered() const
{
    ActivityDetailHover next = *this;
    next.isPanelHovered = true;
    return next;
}

ActivityDetailHover ActivityDetailHover::panelLeft() const
{
    ActivityDetailHover next = *this;
    next.isPanelHovered = false;
    next.lingerToken += 1;
    next.isLingering = true;
    return next;
}

ActivityDetailHover ActivityDetailHover::lingerEnded(int token) const
{
    if (token != lingerToken) {
        return *this;
    }
    ActivityDetailHover next = *this;
    next.isLingering = false;
    if (!next.isCellHovered && !next.isPanelHovered && !next.isFocused) {
        next.isDismissed = false;
    }
    return next;
}

ActivityDetailHover ActivityDetailHover::cellFocused(LibraryActivityCellID day) const
{
    ActivityDetailHover next = *this;
    next.cell = day;
    return next;
}

ActivityDetailHover ActivityDetailHover::focusChanged(std::optional<LibraryActivityCellID> day) const
{
    ActivityDetailHover next = *this;
    next.isFocused = day.has_value();
    if (!day && !next.isCellHovered && !next.isPanelHovered && !next.isLingering) {
        next.isDismissed = false;
    }
    return next;
}

ActivityDetailHover ActivityDetailHover::dismissed() const
{
    ActivityDetailHover next = *this;
    next.isDismissed = true;
    return next;
}

std::optional<LibraryActivityDayDetail> shownDayDetail(const LibraryActivitySummary& summary,
                                                       const ActivityDetailHover& hover, bool previewShowsDetail)
{
    if (previewShowsDetail) {
        if (summary.dayDetails.isEmpty()) {
            return std::nullopt;
        }
        return summary.dayDetails.cbegin().value();
    }
    if (hover.isDismissed || !hover.cell) {
        return std::nullopt;
    }
    if (!hover.isCellHovered && !hover.isPanelHovered && !hover.isLingering && !hover.isFocused) {
        return std::nullopt;
    }
    const auto found = summary.dayDetails.constFind(*hover.cell);
    if (found == summary.dayDetails.cend()) {
        return std::nullopt;
    }
    return found.value();
}

ActivityDetailHoverTracker::ActivityDetailHoverTracker(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void ActivityDetailHoverTracker::apply(const ActivityDetailHover& next)
{
    const bool newLinger = next.lingerToken != m_value.lingerToken;
    m_value = next;
    if (newLinger) {
        const int token = next.lingerToken;
        // An older linger's end would change nothing now: only the newest is kept.
        m_linger = m_scheduler.schedule(ActivityDetailHover::kLinger, [this, token] {
            m_value = m_value.lingerEnded(token);
            if (onChange) {
                onChange();
            }
        });
    }
    if (onChange) {
        onChange();
    }
}

} // namespace brenlux
