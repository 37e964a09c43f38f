#pragma once

#include "library/LibraryActivityDayDetail.h"

#include <QSizeF>
#include <QString>

#include <map>
#include <optional>

namespace brenlux {

// The icon drawn beside one item of an activity day's card.
struct RightPanelActivityIcon {
    QString assetName;
    QSizeF size;
    bool isMirrored = false;
    bool operator==(const RightPanelActivityIcon&) const = default;
};

// One day of the right panel's heatmap, as its details card shows it.
struct RightPanelActivityDay {
    QString id;
    LibraryActivityCellID libraryDay;
    int month = 0;
    int column = 0;
    int row = 0;
    LibraryActivityDayDetail detail;
    std::map<QString, RightPanelActivityIcon> icons;
    std::optional<QString> dateKey; // "yyyy-MM-dd"
    bool operator==(const RightPanelActivityDay&) const = default;
};

} // namespace brenlux
