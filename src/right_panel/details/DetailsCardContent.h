#pragma once

#include "ai_usage/UsageRing.h"
#include "preferences/SettingsSections.h"
#include "services/RightPanelRecords.h"
#include "services/RightPanelActivityDay.h"
#include "right_panel/details/RightPanelDetailsTypes.h"

#include <QString>

#include <optional>
#include <vector>

namespace brenlux {

// What the details card of a usage ring shows.
struct AIUsageCardContent {
    struct Section {
        QString title;
        std::optional<double> used; // none: the note stands in for the bar
        std::optional<QString> resets;
        bool showsRemaining = false;
        std::optional<QString> note;
        bool operator==(const Section&) const = default;
    };

    QString serviceName;
    RingLogo logo;
    std::vector<Section> sections; // session first
    std::optional<QString> lastUsed;
    bool operator==(const AIUsageCardContent&) const = default;

    // None when the ring has no details, or every part of them is hidden.
    static std::optional<AIUsageCardContent> make(const UsageRing& ring, const AIUsageDetailVisibility& visibility);
    // 183 for two sections and the last-use line, 63 for a status line alone.
    double cardHeight() const;
    QString accessibilityText() const;
};

// What the details card of an activity day shows.
struct ActivityDayCardContent {
    struct Row {
        QString name;
        QString value;
        std::optional<RightPanelActivityIcon> icon;
        bool operator==(const Row&) const = default;
    };

    QString title;
    std::optional<QString> status;
    QString active;
    std::vector<Row> rows;
    bool operator==(const ActivityDayCardContent&) const = default;

    static ActivityDayCardContent make(const RightPanelActivityDay& day, bool includesStatus);
    // 65 without rows; each row adds 12 and its height (its icon's, rounded up, at least 13).
    double cardHeight() const;
    static double rowHeight(const Row& row);
    QString accessibilityText() const;
};

// The AI usage settings as the details card and the rings use them.
struct AIUsageDisplaySettings {
    AIUsageDetailVisibility visibility;
    AIUsageRingDisplay rings;
    bool operator==(const AIUsageDisplaySettings&) const = default;

    static AIUsageDisplaySettings from(const AIUsageSettings& settings);
};

// The activity settings as the heatmap and its day card use them.
struct ActivityPanelSettings {
    bool detailsOnHover = false;
    ActivityHeatmapDisplay heatmap;
    bool operator==(const ActivityPanelSettings&) const = default;

    static ActivityPanelSettings from(const ActivitySettings& settings);
};

} // namespace brenlux
