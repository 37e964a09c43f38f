#pragma once

#include "library/LibraryActivitySummary.h"
#include "library/window/ActivityHeatmapLayout.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>

#include <optional>

namespace brenlux {

// What the overview page's Activity card draws of the activity summary: the cut-down heatmap
// (`LibraryActivitySummary::overviewHeatmap`) and its first and last month. Rows ending today
// (`fromEnd`) are placed by an ActivityHeatmapLayout that does not scale up; the view asks it
// for each cell's place.
class LibraryOverviewHeatmap : public QObject {
    Q_OBJECT
    // Rows of cell levels (the values of ActivityLevel; -1 is outside the shown days).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    // Changes with every new layout: bindings that ask the layout for a width read it, so that
    // they ask again after a new summary.
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY changed)
    Q_PROPERTY(bool fromEnd READ fromEnd NOTIFY changed)
    Q_PROPERTY(QString firstMonth READ firstMonth NOTIFY changed)
    Q_PROPERTY(QString lastMonth READ lastMonth NOTIFY changed)

public:
    using QObject::QObject;

    void setSummary(const std::optional<LibraryActivitySummary>& summary);

    QVariantList rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // The cells of the first row (0 without rows).
    int columns() const { return m_layout.columns; }
    int layoutRevision() const { return m_layoutRevision; }
    bool fromEnd() const { return m_fromEnd; }
    QString firstMonth() const { return m_firstMonth; }
    QString lastMonth() const { return m_lastMonth; }
    const ActivityHeatmapLayout& layout() const { return m_layout; }

    // For rows placed by the layout, in a grid `width` wide.
    Q_INVOKABLE QPointF cellOrigin(int index, qreal width) const;
    Q_INVOKABLE qreal cellSize(qreal width) const;
    Q_INVOKABLE qreal gridHeight(qreal width) const;
    // The catalog colour of a cell of `level` (empty: outside the shown days).
    Q_INVOKABLE QString levelToken(int level) const;

signals:
    void changed();

private:
    QVariantList m_rows;
    bool m_fromEnd = true;
    QString m_firstMonth;
    QString m_lastMonth;
    ActivityHeatmapLayout m_layout;
    int m_layoutRevision = 0;
};

} // namespace brenlux
