#include "library/window/LibraryActivityHeatmap.h"

#include "library/LibraryText.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("LibraryWindow", text);
}

QVariantMap detailMap(const LibraryActivityDayDetail& detail)
{
    QVariantList items;
    for (const LibraryActivityDayDetail::Item& item : detail.items) {
        items.append(QVariantMap {{QStringLiteral("name"), item.name}, {QStringLiteral("value"), activityValueText(item)}});
    }
    return {{QStringLiteral("title"), detail.title},
            {QStringLiteral("status"), detail.status},
            {QStringLiteral("active"), tr("%1 active").arg(hoursMinutesText(detail.activeMinutes))},
            {QStringLiteral("items"), items}};
}

} // namespace

QString activityLevelColourToken(ActivityLevel level)
{
    switch (level) {
    case ActivityLevel::none:
        return QStringLiteral("color/surface/raised");
    case ActivityLevel::low:
        return QStringLiteral("color/surface/raised-7");
    case ActivityLevel::medium:
        return QStringLiteral("color/surface/muted-4");
    case ActivityLevel::high:
        return QStringLiteral("color/surface/muted-6");
    case ActivityLevel::full:
        return QStringLiteral("color/surface/light-3");
    case ActivityLevel::outside:
        break;
    }
    return {};
}

LibraryActivityHeatmap::LibraryActivityHeatmap(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
    clearHover();
}

LibraryActivityHeatmap::~LibraryActivityHeatmap() = default;

const ActivityDetailHover& LibraryActivityHeatmap::hover() const
{
    return m_hover->value();
}

void LibraryActivityHeatmap::setSummary(const std::optional<LibraryActivitySummary>& summary)
{
    if (summary == m_summary) {
        return;
    }
    m_summary = summary;
    m_layout = {};
    m_cells.clear();
    m_monthLabels.clear();
    if (summary) {
        m_layout.rows = int(summary->heatmap.size());
        m_layout.columns = summary->heatmap.empty() ? 0 : int(summary->heatmap.front().size());
        m_layout.scalesUp = !summary->monthLabels.empty();
        for (int row = 0; row < m_layout.rows; ++row) {
            const auto& levels = summary->heatmap[std::size_t(row)];
            for (int column = 0; column < std::min(m_layout.columns, int(levels.size())); ++column) {
                const auto found = summary->dayDetails.constFind({row, column});
                const bool day = found != summary->dayDetails.cend();
                m_cells.append(QVariantMap {
                    {QStringLiteral("row"), row},
                    {QStringLiteral("column"), column},
                    {QStringLiteral("level"), int(levels[std::size_t(column)])},
                    {QStringLiteral("token"), activityLevelColourToken(levels[std::size_t(column)])},
                    {QStringLiteral("isDay"), day},
                    {QStringLiteral("label"), day ? found->title + QStringLiteral(" — ") + found->status : QString()}});
            }
        }
        for (const LibraryActivityMonthLabel& label : summary->monthLabels) {
            m_monthLabels.append(QVariantMap {{QStringLiteral("column"), label.column}, {QStringLiteral("label"), label.label}});
        }
    }
    ++m_layoutRevision;
    emit changed();
    hoverChanged();
}

QPointF LibraryActivityHeatmap::cellOrigin(int row, int column, qreal width) const
{
    return m_layout.cellOrigin(LibraryActivityCellID {row, column}, width).value_or(QPointF());
}

qreal LibraryActivityHeatmap::cellSize(qreal width) const
{
    return m_layout.metrics(width).cell;
}

qreal LibraryActivityHeatmap::gridHeight(qreal width) const
{
    return m_layout.sizeThatFits(width).height();
}

bool LibraryActivityHeatmap::isDay(LibraryActivityCellID cell) const
{
    return m_summary && m_summary->dayDetails.contains(cell) && cell.row < int(m_summary->heatmap.size())
           && cell.column < int(m_summary->heatmap[std::size_t(cell.row)].size());
}

void LibraryActivityHeatmap::pointerMoved(qreal x, qreal y, qreal width)
{
    std::optional<LibraryActivityCellID> cell = m_layout.cellAt(QPointF(x, y), width);
    if (cell && !isDay(*cell)) {
        cell.reset();
    }
    if (cell == m_pointed) {
        return;
    }
    // Leaving one day for the next: the leave's linger covers the way, so the panel switches
    // without a gap.
    if (m_pointed) {
        m_hover->cellLeft(*std::exchange(m_pointed, std::nullopt));
    }
    if (cell) {
        m_pointed = cell;
        m_hover->cellEntered(*cell);
    }
}

void LibraryActivityHeatmap::pointerLeft()
{
    if (m_pointed) {
        m_hover->cellLeft(*std::exchange(m_pointed, std::nullopt));
    }
}

void LibraryActivityHeatmap::panelEntered()
{
    m_hover->panelEntered();
}

void LibraryActivityHeatmap::panelLeft()
{
    m_hover->panelLeft();
}

void LibraryActivityHeatmap::dayFocused(int row, int column)
{
    const LibraryActivityCellID day {row, column};
    m_hover->cellFocused(day);
    m_hover->focusChanged(day);
}

void LibraryActivityHeatmap::focusLeft()
{
    m_hover->focusChanged(std::nullopt);
}

void LibraryActivityHeatmap::dismiss()
{
    m_hover->dismissed();
}

void LibraryActivityHeatmap::clearHover()
{
    m_pointed.reset();
    m_hover = std::make_unique<ActivityDetailHoverTracker>(m_scheduler);
    m_hover->onChange = [this] { hoverChanged(); };
    hoverChanged();
}

void LibraryActivityHeatmap::hoverChanged()
{
    const std::optional<LibraryActivityDayDetail> shown =
        m_summary ? shownDayDetail(*m_summary, m_hover->value(), false) : std::nullopt;
    QVariantMap detail = shown ? detailMap(*shown) : QVariantMap();
    if (detail != m_detail) {
        m_detail = std::move(detail);
        emit detailChanged();
    }
}

} // namespace brenlux
