#pragma once

#include "ai_usage/UsageRing.h"
#include "library/LibraryActivitySummary.h"
#include "preferences/SettingsEnums.h"
#include "services/CalendarSummary.h"
#include "services/RightPanelActivityDay.h"
#include "services/ArtworkImage.h"

#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>
#include <vector>

namespace brenlux {

// How the usage rings show.
struct AIUsageRingDisplay {
    UsagePercentageMode mode = UsagePercentageMode::used;
    bool showsPercentage = true;
    bool operator==(const AIUsageRingDisplay&) const = default;
};

// The spoken value of a ring: "usage not known", or "42% used" / "58% remaining".
// A fraction that is not a number reads 0.
QString ringValueText(const UsageRing& ring, bool remaining);

std::optional<ActivityLevel> activityLevelFromRaw(int raw);

// One month of the heatmap: its week columns, each listing its day cells from the top row down.
struct ActivityMonth {
    QString id;
    QString label;
    std::vector<std::vector<ActivityLevel>> weeks;
    bool continuous = false;
    bool operator==(const ActivityMonth&) const = default;
};

struct ActivityHeatmapDisplay {
    bool showsWeekdayLabels = true;
    bool showsMonthLabels = true;
    bool showsProductivityStatus = true;
    bool operator==(const ActivityHeatmapDisplay&) const = default;
};

// The track the media widget shows. Covers compare by their key.
struct NowPlaying {
    QString title;
    QString artist;
    std::optional<QString> artworkAssetName;
    QString elapsed;
    QString remaining;
    double progress = 0;
    bool isPlaying = false;
    std::optional<ArtworkImage> artwork;
    bool controlsBlocked = false;
    std::optional<QString> controlNote;
    bool operator==(const NowPlaying&) const = default;
};

enum class RightPanelMusicState { nowPlaying, nothingPlaying };

// A card shown in place of a widget that cannot show its data yet.
struct RightPanelSetup {
    enum class Kind { claude, calendar };
    Kind kind = Kind::claude;
    bool refused = false; // calendar only: access was turned down

    static RightPanelSetup claude() { return {Kind::claude, false}; }
    static RightPanelSetup calendar(bool refused) { return {Kind::calendar, refused}; }

    QString title() const;
    QString message() const;
    QString actionTitle() const;
    bool operator==(const RightPanelSetup&) const = default;
};

// One press on a widget section, from mouse-down to mouse-up.
struct RightPanelWidgetPress {
    enum class Phase { holding, lifted, ignored };
    SettingsWidget widget = SettingsWidget::aiUsage;
    int from = 0;
    std::vector<SettingsWidget> items;
    int token = 0;
    std::optional<QPointF> start;
    Phase phase = Phase::holding;
    double translation = 0;
    double scrollDelta = 0;
    std::optional<QPointF> pointerInWindow;
    bool isCancelled = false;
    bool operator==(const RightPanelWidgetPress&) const = default;
};

// A removed widget that can still be put back until its deadline.
struct RightPanelPendingRemoval {
    QUuid id;
    SettingsWidget widget = SettingsWidget::aiUsage;
    QDateTime deadline;
    bool operator==(const RightPanelPendingRemoval&) const = default;
};

// A fixed snapshot of everything the panel shows.
struct RightPanelOverview {
    std::vector<UsageRing> usage;
    std::vector<ActivityMonth> activity;
    CalendarSummary calendar;
    NowPlaying nowPlaying;
    std::optional<RightPanelActivityDay> activityDay;
    bool operator==(const RightPanelOverview&) const = default;
};

// One section of the panel.
struct RightPanelSection {
    struct AIUsage {
        std::vector<UsageRing> rings;
        AIUsageRingDisplay display;
        bool operator==(const AIUsage&) const = default;
    };
    struct Activity {
        std::vector<ActivityMonth> months;
        ActivityHeatmapDisplay display;
        bool operator==(const Activity&) const = default;
    };
    struct Calendar {
        CalendarSummary summary;
        bool operator==(const Calendar&) const = default;
    };
    struct Music {
        std::optional<NowPlaying> nowPlaying; // none: the empty media card
        bool operator==(const Music&) const = default;
    };
    struct Setup {
        RightPanelSetup setup;
        bool operator==(const Setup&) const = default;
    };

    std::variant<AIUsage, Activity, Calendar, Music, Setup> content;

    // The widget the section belongs to; a set-up card takes its widget's place.
    SettingsWidget id() const;
    bool isAIUsageOrClaudeSetup() const;
    bool operator==(const RightPanelSection&) const = default;
};

} // namespace brenlux
