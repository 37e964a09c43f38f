#pragma once

#include "services/RightPanelRecords.h"

#include <QColor>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brenlux::RightPanelCards {

// Usage rings.
// The share of the ring drawn: 0 for an unknown ring in both modes, else the fraction held to
// 0...1, taken from 1 in the remaining mode.
double shownFraction(const UsageRing& ring, UsagePercentageMode mode);
// The label under a ring: "—" for an unknown ring, else the shown fraction as a whole percent
// in the user's locale.
QString percentLabel(const UsageRing& ring, UsagePercentageMode mode);
// How far the arc is drawn: fraction times fill, each held to 0...1.
double drawnEnd(double fraction, double fill);
QString accentToken(RingAccent accent);
// The gap between rings: five fixed slots over 241 points up to five rings, edge to edge for
// more, never below 0.
double ringSpacing(int rings);

// Events card.
// "1 event", "4 events"; 0 without a day marked today.
QString eventCountText(const CalendarSummary& summary);
// The date tile's gradient for months 1...12, start (top left) to end (bottom right).
std::optional<std::pair<QColor, QColor>> monthGradient(std::optional<int> month);
QString markerToken(EventMarker marker);

// Media card.
// Whether the cover's backdrop is light enough that dark text reads better than white.
bool prefersDarkText(const NowPlaying& nowPlaying);
// "Title, Artist. Playing", with ". Playback controls not available yet" without controls.
QString mediaAccessibilityLabel(const NowPlaying& nowPlaying, bool hasControls);

} // namespace brenlux::RightPanelCards
