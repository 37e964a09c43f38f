#pragma once

#include "library/LibraryActivitySummary.h"
#include "library/window/ActivityDetailHover.h"
#include "library/window/ActivityHeatmapLayout.h"

#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace brenlux {

class Scheduler;

// The catalog colour of a heatmap cell by its level; empty for a place outside the shown days.
QString activityLevelColourToken(ActivityLevel level);

// The Activity page's heatmap section: its cells, each at its own row and column of the
// summary's rows (a short row leaves its places empty; cells past the first row's count have
// no place), placed by an ActivityHeatmapLayout that scales up when the month labels stand
// over their columns; and the day panel, which follows the pointer over the days, the keyboard
// focus on them and Escape (ActivityDetailHover), showing the details of the day at that same
// row and column.
class LibraryActivityHeatmap final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    // Changes with every new layout: bindings that ask the layout for a width read it, so that
    // they ask again after a new summary.
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY changed)
    // [{row, column, level, token, isDay, label}]: `token` the cell's colour, `isDay` for a cell
    // with details (a target of the pointer and the keyboard), `label` its title, " — " and its
    // status.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    // [{column, label}] placed over their columns; without them `months` spread over the width.
    Q_PROPERTY(QVariantList monthLabels READ monthLabels NOTIFY changed)
    Q_PROPERTY(QStringList months READ months NOTIFY changed)
    // The day the panel shows: {title, status, active, items: [{name, value}]}, with `showsDetail`.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY detailChanged)
    Q_PROPERTY(bool showsDetail READ showsDetail NOTIFY detailChanged)

public:
    explicit LibraryActivityHeatmap(Scheduler& scheduler, QObject* parent = nullptr);
    ~LibraryActivityHeatmap() override;

    // A new summary keeps the hover: the panel then shows the new summary's day at the same place.
    void setSummary(const std::optional<LibraryActivitySummary>& summary);

    int columns() const { return m_layout.columns; }
    int layoutRevision() const { return m_layoutRevision; }
    QVariantList cells() const { return m_cells; }
    QVariantList monthLabels() const { return m_monthLabels; }
    QStringList months() const { return m_summary ? m_summary->months : QStringList(); }
    QVariantMap detail() const { return m_detail; }
    bool showsDetail() const { return !m_detail.isEmpty(); }
    const ActivityHeatmapLayout& layout() const { return m_layout; }
    const ActivityDetailHover& hover() const;

    // The grid, `width` wide.
    Q_INVOKABLE QPointF cellOrigin(int row, int column, qreal width) const;
    Q_INVOKABLE qreal cellSize(qreal width) const;
    Q_INVOKABLE qreal gridHeight(qreal width) const;

    // The pointer at (x, y) of the grid `width` wide: on a day it hovers that day, anywhere else
    // (a gap, an empty place, a cell without details) it hovers none.
    Q_INVOKABLE void pointerMoved(qreal x, qreal y, qreal width);
    Q_INVOKABLE void pointerLeft();
    Q_INVOKABLE void panelEntered();
    Q_INVOKABLE void panelLeft();
    // The keyboard focus came to a day, or left every day of the heatmap.
    Q_INVOKABLE void dayFocused(int row, int column);
    Q_INVOKABLE void focusLeft();
    // Escape on the panel.
    Q_INVOKABLE void dismiss();
    // A new section (the page shown again): nothing hovered, focused or dismissed.
    Q_INVOKABLE void clearHover();

signals:
    void changed();
    void detailChanged();

private:
    void hoverChanged();
    bool isDay(LibraryActivityCellID cell) const;

    Scheduler& m_scheduler;
    std::optional<LibraryActivitySummary> m_summary;
    ActivityHeatmapLayout m_layout;
    int m_layoutRevision = 0;
    QVariantList m_cells;
    QVariantList m_monthLabels;
    QVariantMap m_detail;
    std::unique_ptr<ActivityDetailHoverTracker> m_hover;
    // The day under the pointer.
    std::optional<LibraryActivityCellID> m_pointed;
};

} // namespace brenlux
