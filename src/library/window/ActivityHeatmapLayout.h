#pragma once

#include "library/LibraryActivityDayDetail.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace brenlux {

// Places the day cells of an activity heatmap in the width it is given: square cells of 8 with
// gaps of 4 that spread out to fill a wider width, or the whole grid scaled down to fit a
// narrower one (and, with `scalesUp`, up to twice its size to fill a wider one). Cell i of a
// row-by-row list stands in row i / columns, column i % columns.
struct ActivityHeatmapLayout {
    static constexpr double kBaseCell = 8;
    static constexpr double kBaseStep = 12;
    static constexpr double kDefaultWidth = 548;

    int rows = 0;
    int columns = 0;
    bool scalesUp = false;

    struct Metrics {
        double cell = kBaseCell;
        double columnStep = kBaseStep;
        double rowStep = kBaseStep;
        bool operator==(const Metrics&) const = default;
    };

    Metrics metrics(double width) const;
    // The size wanted for a proposed width (none: the default width).
    QSizeF sizeThatFits(std::optional<double> width) const;
    // The top-left corner of cell `index` within bounds of `width`; none with no columns.
    std::optional<QPointF> cellOrigin(int index, double width) const;
    // The top-left corner of the cell at `cell` (its row and column) within bounds of `width`.
    std::optional<QPointF> cellOrigin(LibraryActivityCellID cell, double width) const;
    // The place whose cell holds `point` within bounds of `width`: none in a gap between cells
    // or outside the grid.
    std::optional<LibraryActivityCellID> cellAt(QPointF point, double width) const;

    bool operator==(const ActivityHeatmapLayout&) const = default;
};

} // namespace brenlux
