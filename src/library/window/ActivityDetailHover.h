#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "library/LibraryActivitySummary.h"

#include <chrono>
#include <functional>
#include <optional>

namespace brenlux {

// When the activity heatmap's day panel shows: the day under the pointer or the keyboard
// focus, the pointer on the panel, a short linger after the pointer leaves a day or the panel,
// and Escape, which hides the panel until the pointer and the focus have let go. Each event
// replaces the whole value; a linger end is honoured only for the newest linger.
struct ActivityDetailHover {
    static constexpr std::chrono::milliseconds kLinger {350};

    std::optional<LibraryActivityCellID> cell;
    bool isCellHovered = false;
    bool isPanelHovered = false;
    bool isLingering = false;
    bool isFocused = false;
    bool isDismissed = false;
    int lingerToken = 0;

    bool operator==(const ActivityDetailHover&) const = default;

    ActivityDetailHover cellEntered(LibraryActivityCellID day) const;
    // Starts a linger: its end must be reported with the new `lingerToken` after kLinger.
    ActivityDetailHover cellLeft(LibraryActivityCellID day) const;
    ActivityDetailHover panelEntered() const;
    ActivityDetailHover panelLeft() const;
    ActivityDetailHover lingerEnded(int token) const;
    // A day became the focused one.
    ActivityDetailHover cellFocused(LibraryActivityCellID day) const;
    // The section's focused day changed (none: the focus left the heatmap).
    ActivityDetailHover focusChanged(std::optional<LibraryActivityCellID> day) const;
    // Escape on the panel.
    ActivityDetailHover dismissed() const;
};

// The detail the panel shows: with `previewShowsDetail` one of the summary's, whatever the
// hover; else the one of the hovered or focused day, found by its row and column (a ragged
// heatmap never shows another day's details), or none.
std::optional<LibraryActivityDayDetail> shownDayDetail(const LibraryActivitySummary& summary,
                                                       const ActivityDetailHover& hover, bool previewShowsDetail);

// Holds the hover value and ends lingers on a scheduler.
class ActivityDetailHoverTracker {
public:
    explicit ActivityDetailHoverTracker(Scheduler& scheduler);

    // Called after each change of the value, a linger's end included.
    std::function<void()> onChange;

    const ActivityDetailHover& value() const { return m_value; }
    void cellEntered(LibraryActivityCellID day) { apply(m_value.cellEntered(day)); }
    void cellLeft(LibraryActivityCellID day) { apply(m_value.cellLeft(day)); }
    void panelEntered() { apply(m_value.panelEntered()); }
    void panelLeft() { apply(m_value.panelLeft()); }
    void cellFocused(LibraryActivityCellID day) { apply(m_value.cellFocused(day)); }
    void focusChanged(std::optional<LibraryActivityCellID> day) { apply(m_value.focusChanged(day)); }
    void dismissed() { apply(m_value.dismissed()); }

private:
    void apply(const ActivityDetailHover& next);

    Scheduler& m_scheduler;
    ActivityDetailHover m_value;
    // The end of the newest linger.
    Subscription m_linger;
};

} // namespace brenlux
