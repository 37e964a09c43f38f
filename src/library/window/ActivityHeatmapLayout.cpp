#include "library/window/ActivityHeatmapLayout.h"

#include <algorithm>

namespace brenlux {

ActivityHeatmapLayout::Metrics ActivityHeatmapLayout::metrics(double width) const
{
    if (columns < 2) {
        return {};
    }
    const double natural = kBaseCell * columns + (kBaseStep - kBaseCell) * (columns - 1);
    if (width >= natural && !scalesUp) {
        return {kBaseCell, (width - kBaseCell) / (columns - 1), kBaseStep};
    }
    // A width below the natural one shrinks the grid to fit, scaling up or not (a width of 0
    // counts as 1); scaling up grows it to at most twice its size.
    const double fit = std::max(1.0, width) / natural;
    const double scale = scalesUp ? std::min(2.0, fit) : fit;
    return {kBaseCell * scale, kBaseStep * scale, kBaseStep * scale};
}

QSizeF ActivityHeatmapLayout::sizeThatFits(std::optional<double> proposedWidth) const
{
    const double width = proposedWidth.value_or(kDefaultWidth);
    const Metrics m = metrics(width);
    return {width, m.cell + m.rowStep * std::max(0, rows - 1)};
}

std::optional<QPointF> ActivityHeatmapLayout::cellOrigin(int index, double width) const
{
    if (columns <= 0 || index < 0) {
        return std::nullopt;
    }
    return cellOrigin(LibraryActivityCellID {index / columns, index % columns}, width);
}

std::optional<QPointF> ActivityHeatmapLayout::cellOrigin(LibraryActivityCellID cell, double width) const
{
    if (columns <= 0 || cell.row < 0 || cell.column < 0) {
        return std::nullopt;
    }
    const Metrics m = metrics(width);
    return QPointF(cell.column * m.columnStep, cell.row * m.rowStep);
}

std::optional<LibraryActivityCellID> ActivityHeatmapLayout::cellAt(QPointF point, double width) const
{
    if (columns <= 0 || rows <= 0 || point.x() < 0 || point.y() < 0) {
        return std::nullopt;
    }
    const Metrics m = metrics(width);
    const int column = int(point.x() / m.columnStep);
    const int row = int(point.y() / m.rowStep);
    if (column >= columns || row >= rows || point.x() - column * m.columnStep >= m.cell
        || point.y() - row * m.rowStep >= m.cell) {
        return std::nullopt;
    }
    return LibraryActivityCellID {row, column};
}

} // namespace brenlux
