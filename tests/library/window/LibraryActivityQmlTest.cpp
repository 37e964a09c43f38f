// The Activity page drawn offscreen over a real library model: the time pill, the heatmap's
// days each at their own row and column, and the day panel by pointer, Tab and Escape.
#include "library/window/LibraryActivityHeatmap.h"
#include "library/window/LibraryWindowViewHarness.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using test::LibraryWindowViewHarness;

namespace {

LibraryActivityDayDetail dayDetail(const QString& title, std::vector<LibraryActivityDayDetail::Item> items = {})
{
    return {title, QStringLiteral("Productive day"), 65, std::move(items)};
}

// Twelve weeks of days, Sunday to Saturday; every day has details, titled by its place, except
// the cells outside the shown days. Row 6 is short (the week still running).
LibraryOverviewContent activity(bool ragged = false, int weeks = 12)
{
    LibraryActivitySummary summary;
    summary.thisWeekMinutes = 65;
    summary.heatmap.assign(7, {});
    for (int row = 0; row < 7; ++row) {
        const int columns = ragged && row == 6 ? 5 : weeks;
        for (int column = 0; column < columns; ++column) {
            summary.heatmap[std::size_t(row)].push_back(ActivityLevel((row + column) % 5));
            summary.dayDetails.insert({row, column}, dayDetail(QStringLiteral("Day %1.%2").arg(row).arg(column)));
        }
    }
    summary.dayDetails[{2, 3}].items = {{QStringLiteral("Atlas"), LibraryActivityDayDetail::Duration {125}},
                                        {QStringLiteral("Reviews"), LibraryActivityDayDetail::Sessions {1}}};
    summary.monthLabels = {{0, QStringLiteral("Jan")}, {5, QStringLiteral("Feb")}};
    summary.months = {QStringLiteral("Jan"), QStringLiteral("Feb")};
    LibraryOverviewContent content;
    content.activity = summary;
    return content;
}

struct ActivityView : LibraryWindowViewHarness {
    explicit ActivityView(LibraryOverviewContent content)
        : LibraryWindowViewHarness(std::move(content))
    {
        library.model->selectPage(LibraryPage::activity);
    }

    QQuickItem* day(int row, int column) const
    {
        return harness.find(QStringLiteral("activityDay-%1-%2").arg(row).arg(column));
    }
    // The panel on screen (one that has just gone may still wait for its deletion).
    QQuickItem* panel() const { return find("activityDayPanelLoader")->property("item").value<QQuickItem*>(); }
    QString panelTitle() const
    {
        QQuickItem* title = find("activityDayTitle");
        return panel() && title ? title->property("text").toString() : QString();
    }
    void hover(const QQuickItem* item) { QTest::mouseMove(harness.window(), test::QmlHarness::centreOf(item)); }
    void lingerPasses() { library.scheduler.advance(ActivityDetailHover::kLinger); }
};

} // namespace

TEST(LibraryActivityView, TheTimePillShowsTheRangeWhenTheHistoryCanChange)
{
    {
        ActivityView view(activity());
        ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
        QQuickItem* pill = view.find("activityHistory");
        EXPECT_FALSE(pill->isEnabled());
        EXPECT_EQ(view.accessibleName(pill), "Time (not available yet)");
    }
    ActivityView view(activity());
    view.library.model->changeActivityHistory = [](ActivityHistoryRange) {};
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* pill = view.find("activityHistory");
    EXPECT_TRUE(pill->isEnabled());
    EXPECT_EQ(view.accessibleName(pill), "Time: 6 Months");
    QQuickItem* page = view.find("libraryPage");
    EXPECT_DOUBLE_EQ(pill->mapToItem(page, {pill->width(), 0}).x(), page->width()) << "at the top right";
}

TEST(LibraryActivityView, HoveringADayShowsItsPanel18BelowTheHeatmap)
{
    ActivityView view(activity());
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    EXPECT_EQ(view.panel(), nullptr);
    view.hover(view.day(2, 3));
    ASSERT_NE(view.panel(), nullptr);
    EXPECT_EQ(view.panelTitle(), "Day 2.3");
    EXPECT_EQ(view.panel()->width(), 168);
    EXPECT_EQ(view.find("activityDayActive")->property("text").toString(), "1h 05m active");
    EXPECT_TRUE(view.find("activityDayItems")->isVisible());
    // Its top-left corner 18 below the bottom-left corner of the grid and its month labels.
    QQuickItem* labels = view.find("activityMonthLabels");
    const QPointF corner = labels->mapToScene({0, labels->height()});
    EXPECT_EQ(view.panel()->mapToScene({0, 0}), corner + QPointF(0, 18));
    // A picture of the page with the panel for a look (offscreen, the window's dark colours).
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    view.harness.grab().save(folder + QStringLiteral("/library-activity-day-panel-offscreen.png"));

    // The next day at once, at the same place; a day without items shows no item lines.
    view.hover(view.day(2, 4));
    EXPECT_EQ(view.panelTitle(), "Day 2.4");
    EXPECT_FALSE(view.find("activityDayItems")->isVisible());
    EXPECT_EQ(view.panel()->mapToScene({0, 0}), corner + QPointF(0, 18));

    // Off the days it lingers, then goes.
    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(view.find("activityStats")));
    EXPECT_EQ(view.panelTitle(), "Day 2.4");
    view.lingerPasses();
    EXPECT_EQ(view.panel(), nullptr);

    // From a day into the panel: it stays while the pointer is on it.
    view.hover(view.day(6, 0));
    view.hover(view.panel());
    view.lingerPasses();
    EXPECT_EQ(view.panelTitle(), "Day 6.0");
    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(view.find("activityStats")));
    view.lingerPasses();
    EXPECT_EQ(view.panel(), nullptr);
}

TEST(LibraryActivityView, EscapeHidesThePanelAndGoesNoFurther)
{
    ActivityView view(activity());
    QQuickItem* root = view.load();
    ASSERT_NE(root, nullptr) << view.harness.lastError().toStdString();
    view.hover(view.day(1, 1));
    ASSERT_NE(view.panel(), nullptr);
    view.key(Qt::Key_Escape);
    EXPECT_EQ(view.panel(), nullptr);
    EXPECT_EQ(root->property("escapes").toInt(), 0) << "the panel took it";
    view.hover(view.day(1, 2));
    EXPECT_EQ(view.panel(), nullptr) << "other days stay hidden after Escape";
    view.key(Qt::Key_Escape);
    EXPECT_EQ(root->property("escapes").toInt(), 1) << "without a panel Escape goes on";

    // Away from the days for the linger: the next day shows again.
    QTest::mouseMove(view.harness.window(), test::QmlHarness::centreOf(view.find("activityStats")));
    view.lingerPasses();
    view.hover(view.day(1, 3));
    EXPECT_EQ(view.panelTitle(), "Day 1.3");
}

TEST(LibraryActivityView, TabbingOntoADayShowsItsPanelAndTabbingOutHidesIt)
{
    ActivityView view(activity());
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    view.find("sidebar-widgets")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Tab);
    EXPECT_EQ(view.focusedName(), "activityDay-0-0") << "the disabled time pill is passed over";
    EXPECT_EQ(view.panelTitle(), "Day 0.0");
    EXPECT_TRUE(view.find("activityDayFocusRing")->isVisible());
    view.key(Qt::Key_Tab);
    ActivityView::nextTurns();
    EXPECT_EQ(view.focusedName(), "activityDay-0-1");
    EXPECT_EQ(view.panelTitle(), "Day 0.1");

    view.key(Qt::Key_Escape);
    EXPECT_EQ(view.panel(), nullptr);
    view.key(Qt::Key_Tab);
    ActivityView::nextTurns();
    EXPECT_EQ(view.panel(), nullptr) << "Escape holds while the focus moves between days";

    // Out of the heatmap: released; back onto a day, its panel shows.
    view.key(Qt::Key_Backtab);
    view.key(Qt::Key_Backtab);
    view.key(Qt::Key_Backtab);
    ActivityView::nextTurns();
    EXPECT_EQ(view.focusedName(), "sidebar-widgets");
    EXPECT_FALSE(view.find("activityDayFocusRing")->isVisible());
    view.key(Qt::Key_Tab);
    EXPECT_EQ(view.panelTitle(), "Day 0.0");
}

TEST(LibraryActivityView, EachDayStandsAtItsOwnRowAndColumn)
{
    ActivityView view(activity(true));
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    // The short last row: its days under the other rows' days, none past its end.
    EXPECT_EQ(view.day(6, 5), nullptr);
    EXPECT_EQ(view.day(6, 4)->x(), view.day(0, 4)->x());
    EXPECT_GT(view.day(6, 4)->y(), view.day(5, 4)->y());
    EXPECT_EQ(view.day(5, 11)->x(), view.day(0, 11)->x()) << "the rows above keep their places";
    view.hover(view.day(6, 4));
    EXPECT_EQ(view.panelTitle(), "Day 6.4");
    view.hover(view.day(5, 11));
    EXPECT_EQ(view.panelTitle(), "Day 5.11");
    EXPECT_EQ(ActivityView::accessibleName(view.day(2, 3)), "Day 2.3 — Productive day");
    // The month labels start over their columns' left edges.
    EXPECT_DOUBLE_EQ(view.find("activityMonth-Feb")->x(), view.day(0, 5)->x());
    EXPECT_DOUBLE_EQ(view.find("activityMonth-Jan")->x(), 0);
}

// A longer history (twelve weeks, then a year) lays the grid out again: smaller cells, a lower
// grid, the days still found under the pointer.
TEST(LibraryActivityView, ANewSummaryLaysTheGridOutAgain)
{
    ActivityView view(activity());
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* grid = view.find("activityGrid");
    const LibraryActivityHeatmap& heatmap = view.presenter.activityHeatmap();
    EXPECT_DOUBLE_EQ(view.day(0, 0)->width(), 16) << "twelve weeks: scaled up twice";
    view.library.model->setContent(activity(false, 52));
    ASSERT_EQ(heatmap.columns(), 52);
    EXPECT_DOUBLE_EQ(view.day(0, 0)->width(), heatmap.cellSize(grid->width()));
    EXPECT_LT(view.day(0, 0)->width(), 8) << "a year: shrunk to the width";
    EXPECT_DOUBLE_EQ(grid->height(), heatmap.gridHeight(grid->width()));
    EXPECT_DOUBLE_EQ(view.day(3, 40)->x(), heatmap.cellOrigin(3, 40, grid->width()).x());
    view.hover(view.day(3, 40));
    EXPECT_EQ(view.panelTitle(), "Day 3.40");
}
