// The overview card's heatmap block drawn offscreen over its model.
#include "library/window/LibraryOverviewHeatmap.h"
#include "ui/AssetCatalog.h"
#include "panels/ForcedAppearance.h"
#include "ui/QmlHarness.h"

#include <QQmlContext>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

constexpr char kBlock[] = R"(
import QtQuick
import Brenlux.LibraryWindow
OverviewActivityHeatmap { width: 300; heatmap: overviewHeatmap }
)";

QColor dark(const char* token)
{
    return AssetCatalog::shared().color(QString::fromLatin1(token))->dark;
}

QList<QQuickItem*> cells(QQuickItem* grid)
{
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String("overviewCell")) {
                found << child;
            }
            walk(child);
        }
    };
    walk(grid);
    return found;
}

struct Block {
    LibraryOverviewHeatmap model;
    test::QmlHarness harness;

    QQuickItem* load(const LibraryActivitySummary& summary)
    {
        model.setSummary(summary);
        harness.engine().rootContext()->setContextProperty(QStringLiteral("overviewHeatmap"), &model);
        return harness.load(QString::fromLatin1(kBlock), QSize(320, 200),
                            [](QQuickWindow& window) { forceDarkAppearance(window); });
    }
};

LibraryActivitySummary summaryOf(int columns, bool fromEnd)
{
    LibraryActivitySummary summary;
    summary.heatmap.assign(7, std::vector<ActivityLevel>(std::size_t(columns), ActivityLevel::none));
    summary.heatmap[0][0] = ActivityLevel::outside;
    summary.heatmap[1][0] = ActivityLevel::full;
    summary.heatmap[2][1] = ActivityLevel::medium;
    summary.overviewFromEnd = fromEnd;
    summary.overviewFirstMonth = QStringLiteral("March");
    summary.overviewLastMonth = QStringLiteral("August");
    return summary;
}

TEST(OverviewHeatmapView, RowsEndingTodayArePlacedByTheLayout)
{
    Block block;
    ASSERT_NE(block.load(summaryOf(26, true)), nullptr) << block.harness.lastError().toStdString();
    QQuickItem* grid = block.harness.find(QStringLiteral("overviewPlacedGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    EXPECT_FALSE(block.harness.find(QStringLiteral("overviewStackedGrid"))->isVisible());
    const QList<QQuickItem*> placed = cells(grid);
    ASSERT_EQ(placed.size(), 7 * 26);
    // 26 columns are 8 x 26 + 4 x 25 = 308 wide at their natural size: in 300 the grid shrinks.
    const double scale = 300.0 / 308.0;
    EXPECT_DOUBLE_EQ(placed[0]->width(), 8 * scale);
    EXPECT_DOUBLE_EQ(placed[27]->x(), 12 * scale);
    EXPECT_DOUBLE_EQ(placed[27]->y(), 12 * scale);
    EXPECT_DOUBLE_EQ(grid->height(), 8 * scale + 6 * 12 * scale);
    EXPECT_EQ(placed[0]->property("color").value<QColor>().alpha(), 0) << "outside the shown days: clear";
    EXPECT_EQ(placed[26]->property("color").value<QColor>(), dark("color/surface/light-3"));
    EXPECT_EQ(placed[53]->property("color").value<QColor>(), dark("color/surface/muted-4"));
    EXPECT_EQ(placed[1]->property("color").value<QColor>(), dark("color/surface/raised"));
    EXPECT_EQ(block.harness.find(QStringLiteral("overviewFirstMonth"))->property("text").toString(), "March");
    EXPECT_EQ(block.harness.find(QStringLiteral("overviewLastMonth"))->property("text").toString(), "August");
}

TEST(OverviewHeatmapView, RowsFromTheStartShowTheFirst23CellsSpreadAcrossTheWidth)
{
    Block block;
    ASSERT_NE(block.load(summaryOf(40, false)), nullptr) << block.harness.lastError().toStdString();
    QQuickItem* grid = block.harness.find(QStringLiteral("overviewStackedGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    const QList<QQuickItem*> shown = cells(grid);
    ASSERT_EQ(shown.size(), 7 * 23);
    EXPECT_DOUBLE_EQ(shown[0]->width(), 7);
    EXPECT_DOUBLE_EQ(shown[0]->x(), 0);
    EXPECT_DOUBLE_EQ(shown[22]->x() + 7, 300) << "the last cell ends at the right edge";
    EXPECT_DOUBLE_EQ(shown[23]->mapToItem(grid, QPointF()).y(), 11) << "rows 7 high, 4 apart";
    EXPECT_EQ(shown[23]->property("color").value<QColor>(), dark("color/surface/light-3"));

    // Cells keep their size and at least 2 between them when the card is narrow; the row stays centred.
    block.harness.root()->setWidth(100);
    const QList<QQuickItem*> narrow = cells(grid);
    EXPECT_DOUBLE_EQ(narrow[1]->x() - narrow[0]->x(), 9);
    QQuickItem* row = narrow[0]->parentItem();
    EXPECT_DOUBLE_EQ(row->width(), 7 * 23 + 2 * 22);
    EXPECT_DOUBLE_EQ(row->x(), (100 - row->width()) / 2);
}

// A row shorter than the first leaves its missing places clear; the cells after it keep their
// own row and column.
TEST(OverviewHeatmapView, RaggedRowsKeepEachCellAtItsOwnRowAndColumn)
{
    LibraryActivitySummary summary;
    summary.overviewFromEnd = true;
    summary.heatmap = {std::vector<ActivityLevel>(4, ActivityLevel::none), {ActivityLevel::low, ActivityLevel::low},
                       {ActivityLevel::full, ActivityLevel::none, ActivityLevel::none, ActivityLevel::none}};
    Block block;
    ASSERT_NE(block.load(summary), nullptr) << block.harness.lastError().toStdString();
    const QList<QQuickItem*> placed = cells(block.harness.find(QStringLiteral("overviewPlacedGrid")));
    ASSERT_EQ(placed.size(), 12);
    EXPECT_EQ(placed[5]->property("color").value<QColor>(), dark("color/surface/raised-7"));
    EXPECT_EQ(placed[6]->property("color").value<QColor>().alpha(), 0) << "row 1 has no third day";
    EXPECT_EQ(placed[7]->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(placed[8]->property("color").value<QColor>(), dark("color/surface/light-3"));
    EXPECT_DOUBLE_EQ(placed[8]->x(), placed[0]->x());
    EXPECT_DOUBLE_EQ(placed[8]->y(), 2 * placed[4]->y());
}

} // namespace
