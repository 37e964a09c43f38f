// The Activity page's heatmap section over a manual scheduler: each day at its own row and
// column, the day under the pointer found by its place, the panel's day through lingers, the
// panel, the keyboard focus and Escape, its texts, and a new summary under a hovered day.
#include "core/Clock.h"
#include "library/window/LibraryActivityHeatmap.h"
#include "library/window/LibraryWindowActions.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

LibraryActivityDayDetail detail(const QString& title, std::vector<LibraryActivityDayDetail::Item> items = {})
{
    return {title, QStringLiteral("Productive day"), 65, std::move(items)};
}

// Three rows of days: row 0 has 3, row 1 only 1 (a ragged heatmap), row 2 has 3 with the middle
// one outside the shown days and without details.
LibraryActivitySummary raggedSummary()
{
    LibraryActivitySummary summary;
    summary.heatmap = {{ActivityLevel::low, ActivityLevel::medium, ActivityLevel::full},
                       {ActivityLevel::high},
                       {ActivityLevel::none, ActivityLevel::outside, ActivityLevel::low}};
    const LibraryActivityCellID days[] {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 2}};
    for (const LibraryActivityCellID day : days) {
        summary.dayDetails.insert(day, detail(QStringLiteral("Day %1.%2").arg(day.row).arg(day.column)));
    }
    return summary;
}

struct Section {
    Section() { heatmap.setSummary(raggedSummary()); }

    // The centre of a place in a grid 548 wide (no scaling up: cells of 8, steps of 270 and 12).
    QPointF centre(int row, int column) const
    {
        const QPointF origin = heatmap.cellOrigin(row, column, kWidth);
        const double half = heatmap.cellSize(kWidth) / 2;
        return origin + QPointF(half, half);
    }
    void point(int row, int column)
    {
        const QPointF at = centre(row, column);
        heatmap.pointerMoved(at.x(), at.y(), kWidth);
    }
    QString shown() const { return heatmap.detail().value(QStringLiteral("title")).toString(); }

    static constexpr double kWidth = 548;
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    LibraryActivityHeatmap heatmap {scheduler};
};

} // namespace

TEST(LibraryActivityHeatmap, EachCellStandsAtItsOwnRowAndColumn)
{
    Section s;
    QStringList places;
    for (const QVariant& cell : s.heatmap.cells()) {
        const QVariantMap map = cell.toMap();
        places << QStringLiteral("%1.%2:%3%4")
                      .arg(map["row"].toInt())
                      .arg(map["column"].toInt())
                      .arg(map["level"].toInt())
                      .arg(map["isDay"].toBool() ? "" : " no day");
    }
    EXPECT_EQ(places, (QStringList {"0.0:1", "0.1:2", "0.2:4", "1.0:3", "2.0:0", "2.1:-1 no day", "2.2:1"}));
    EXPECT_EQ(s.heatmap.columns(), 3);
    EXPECT_EQ(s.heatmap.cellOrigin(1, 0, Section::kWidth), QPointF(0, 12)) << "the short row's day";
    EXPECT_EQ(s.heatmap.cellOrigin(2, 2, Section::kWidth), QPointF(540, 24)) << "not moved up by the short row";
    EXPECT_EQ(s.heatmap.cells()[3].toMap()["label"].toString(), "Day 1.0 — Productive day");
    EXPECT_EQ(s.heatmap.cells()[2].toMap()["token"].toString(), "color/surface/light-3");
    EXPECT_EQ(s.heatmap.cells()[5].toMap()["token"].toString(), "") << "outside the shown days: clear";

    // Placed month labels make the grid scale up: columns step 12 × 2 in 548.
    LibraryActivitySummary labelled = raggedSummary();
    labelled.monthLabels = {{2, QStringLiteral("Mar")}};
    s.heatmap.setSummary(labelled);
    EXPECT_TRUE(s.heatmap.layout().scalesUp);
    EXPECT_EQ(s.heatmap.cellOrigin(0, 2, Section::kWidth), QPointF(48, 0));
    EXPECT_EQ(s.heatmap.monthLabels(), (QVariantList {QVariantMap {{"column", 2}, {"label", "Mar"}}}));
}

TEST(ActivityHeatmapLayout, ThePlaceUnderAPoint)
{
    // 3 columns in 548: cells of 8 at steps of 270 and 12.
    const ActivityHeatmapLayout layout {3, 3, false};
    struct Case {
        QPointF point;
        std::optional<LibraryActivityCellID> place;
    };
    const Case cases[] {
        {{4, 4}, LibraryActivityCellID {0, 0}},
        {{274, 16}, LibraryActivityCellID {1, 1}},
        {{547, 31}, LibraryActivityCellID {2, 2}},
        {{9, 4}, std::nullopt},  // the gap after the first column
        {{4, 9}, std::nullopt},  // the gap below the first row
        {{4, 40}, std::nullopt}, // below the last row
        {{-1, 4}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.cellAt(c.point, 548), c.place) << c.point.x() << "," << c.point.y();
    }
    EXPECT_EQ(ActivityHeatmapLayout {}.cellAt({1, 1}, 548), std::nullopt) << "no columns";
}

TEST(LibraryActivityHeatmap, ThePointerShowsItsDayAndLingersAfterIt)
{
    Section s;
    EXPECT_FALSE(s.heatmap.showsDetail());
    s.point(1, 0);
    EXPECT_EQ(s.shown(), "Day 1.0") << "the short row's own day";
    s.point(0, 1);
    EXPECT_EQ(s.shown(), "Day 0.1") << "the next day at once";
    // Off the days (a gap, a place without details, a place the short row does not reach):
    // the last day stays for the linger, then goes.
    for (const QPointF off : {s.centre(0, 1) + QPointF(6, 0), s.centre(2, 1), s.centre(1, 2)}) {
        s.point(0, 1);
        s.heatmap.pointerMoved(off.x(), off.y(), Section::kWidth);
        EXPECT_EQ(s.shown(), "Day 0.1");
        s.scheduler.advance(std::chrono::milliseconds(349));
        EXPECT_TRUE(s.heatmap.showsDetail());
        s.scheduler.advance(std::chrono::milliseconds(1));
        EXPECT_FALSE(s.heatmap.showsDetail());
    }
    // Into the panel within the linger: it stays while the pointer is on it.
    s.point(2, 2);
    s.heatmap.pointerLeft();
    s.heatmap.panelEntered();
    s.scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(s.shown(), "Day 2.2");
    s.heatmap.panelLeft();
    s.scheduler.advance(ActivityDetailHover::kLinger);
    EXPECT_FALSE(s.heatmap.showsDetail());
}

TEST(LibraryActivityHeatmap, EscapeAndTheKeyboardFocus)
{
    Section s;
    s.point(0, 0);
    s.heatmap.dismiss();
    EXPECT_FALSE(s.heatmap.showsDetail());
    s.point(0, 2);
    EXPECT_FALSE(s.heatmap.showsDetail()) << "other days stay hidden after Escape";
    s.heatmap.pointerLeft();
    s.scheduler.advance(ActivityDetailHover::kLinger);
    s.point(0, 2);
    EXPECT_EQ(s.shown(), "Day 0.2") << "back after the pointer was away";
    s.heatmap.pointerLeft();
    s.scheduler.advance(ActivityDetailHover::kLinger);

    s.heatmap.dayFocused(2, 0);
    EXPECT_EQ(s.shown(), "Day 2.0");
    s.heatmap.dayFocused(2, 2);
    EXPECT_EQ(s.shown(), "Day 2.2");
    s.heatmap.dismiss();
    s.heatmap.dayFocused(0, 0);
    EXPECT_FALSE(s.heatmap.showsDetail()) << "Escape holds while the focus moves between days";
    s.heatmap.focusLeft();
    s.heatmap.dayFocused(0, 0);
    EXPECT_EQ(s.shown(), "Day 0.0") << "the focus left the heatmap: released";
    s.heatmap.focusLeft();
    EXPECT_FALSE(s.heatmap.showsDetail());
}

TEST(LibraryActivityHeatmap, ThePanelsTextsAndANewSummaryUnderTheDay)
{
    Section s;
    LibraryActivitySummary summary = raggedSummary();
    summary.dayDetails[{0, 1}] = detail(QStringLiteral("Tuesday"), {{QStringLiteral("Atlas"), LibraryActivityDayDetail::Duration {45}},
                                                                  {QStringLiteral("Chat"), LibraryActivityDayDetail::Sessions {1}},
                                                                  {QStringLiteral("Repo"), LibraryActivityDayDetail::Commits {3}}});
    s.heatmap.setSummary(summary);
    s.point(0, 1);
    const QVariantMap shown = s.heatmap.detail();
    EXPECT_EQ(shown["status"].toString(), "Productive day");
    EXPECT_EQ(shown["active"].toString(), "1h 05m active");
    QStringList items;
    for (const QVariant& item : shown["items"].toList()) {
        items << item.toMap()["name"].toString() + "=" + item.toMap()["value"].toString();
    }
    EXPECT_EQ(items, (QStringList {"Atlas=0h 45m", "Chat=1 session", "Repo=3 commits"}));

    // A new summary keeps the hover: its own day at that place, or nothing without one.
    summary.dayDetails[{0, 1}] = detail(QStringLiteral("Tuesday, later"));
    s.heatmap.setSummary(summary);
    EXPECT_EQ(s.shown(), "Tuesday, later");
    summary.dayDetails.remove({0, 1});
    s.heatmap.setSummary(summary);
    EXPECT_FALSE(s.heatmap.showsDetail()) << "no stale day";
    s.heatmap.setSummary(std::nullopt);
    EXPECT_TRUE(s.heatmap.cells().isEmpty());
    EXPECT_FALSE(s.heatmap.showsDetail());
}

TEST(LibraryActivityHeatmap, TheTimePillsMenuMarksTheCurrentLength)
{
    QStringList shown;
    for (const ActivityHistoryChoice& choice : activityHistoryChoices(ActivityHistoryRange::twelveMonths)) {
        shown << QStringLiteral("%1 %2%3").arg(toText(choice.range), choice.title, choice.isCurrent ? QStringLiteral(" *") : QString());
    }
    EXPECT_EQ(shown, (QStringList {"threeMonths 3 Months", "sixMonths 6 Months", "twelveMonths 12 Months *"}));
}
