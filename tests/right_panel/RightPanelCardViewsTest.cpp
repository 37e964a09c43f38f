// The rules behind the right panel's cards: what a ring, the events card and the media card
// show for their values, the heatmap's grid arithmetic and the cover backdrop cache.
#include "RightPanelFixtures.h"

#include "right_panel/ActivityHeatmap.h"
#include "right_panel/views/CoverageRaster.h"
#include "ui/DrawnPictures.h"
#include "right_panel/views/MediaCoverCache.h"
#include "right_panel/views/RightPanelCards.h"

#include <QImage>
#include <QLocale>

#include <cmath>
#include <numbers>
#include <limits>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Mode = UsagePercentageMode;

TEST(RightPanelCards, RingShowsItsFractionPerMode)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    UsageRing unknown = ring("unknown", 0.5);
    unknown.isUnknown = true;
    struct Case {
        const char* name;
        UsageRing ring;
        Mode mode;
        double shown;
        const char* label;
        const char* spoken;
    };
    const Case cases[] = {
        {"unknown used", unknown, Mode::used, 0, "\u2014", "usage not known"},
        {"unknown remaining", unknown, Mode::remaining, 0, "\u2014", "usage not known"},
        {"1.3 used", ring("a", 1.3), Mode::used, 1, "100%", "100% used"},
        {"1.3 remaining", ring("a", 1.3), Mode::remaining, 0, "0%", "0% remaining"},
        {"-0.2 used", ring("a", -0.2), Mode::used, 0, "0%", "0% used"},
        {"-0.2 remaining", ring("a", -0.2), Mode::remaining, 1, "100%", "100% remaining"},
        {"0.42 used", ring("a", 0.42), Mode::used, 0.42, "42%", "42% used"},
        {"0.42 remaining", ring("a", 0.42), Mode::remaining, 0.58, "58%", "58% remaining"},
        {"not a number", ring("a", std::numeric_limits<double>::quiet_NaN()), Mode::used, 0, "0%", "0% used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RightPanelCards::shownFraction(c.ring, c.mode), c.shown, 1e-9);
        EXPECT_EQ(RightPanelCards::percentLabel(c.ring, c.mode), QString::fromUtf8(c.label));
        EXPECT_EQ(ringValueText(c.ring, c.mode == Mode::remaining), QString::fromUtf8(c.spoken));
    }
    // The drawn end: fill 0 draws nothing whatever the fraction; both are held to 0...1.
    EXPECT_EQ(RightPanelCards::drawnEnd(0.8, 0), 0);
    EXPECT_EQ(RightPanelCards::drawnEnd(1.4, 2), 1);
    EXPECT_DOUBLE_EQ(RightPanelCards::drawnEnd(0.5, 0.5), 0.25);
    EXPECT_EQ(RightPanelCards::accentToken(RingAccent::yellow), "color/accent/yellow-3");
    EXPECT_EQ(RightPanelCards::accentToken(RingAccent::blue), "color/accent/blue-8");
    QLocale::setDefault(QLocale::c());
}

// A ring's stroke in a 44-pixel square (circle of radius 20, 4 wide): which points on the
// circle it covers for a sweep, clockwise from 3 o'clock with round ends.
TEST(RightPanelCards, RingStrokeCoversItsSweepClockwiseWithRoundEnds)
{
    struct Case {
        double sweep;
        double degrees; // on the circle, clockwise from 3 o'clock
        bool covered;
    };
    const Case cases[] = {
        {1, 0, true}, {1, 100, true}, {1, 200, true}, {1, 300, true},
        {0.25, 45, true}, {0.25, 135, false}, {0.25, 315, false},
        {0.5, 90, true}, {0.5, 170, true}, {0.5, 270, false},
        {0.75, 200, true}, {0.75, 260, true}, {0.75, 300, false},
        // The round ends reach about 2 pixels past the start and the end.
        {0.5, -3, true}, {0.5, -15, false}, {0.5, 183, true}, {0.5, 195, false},
        {0, 90, false}, {-0.3, 90, false}, {1.4, 270, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sweep " << c.sweep << " at " << c.degrees);
        QImage image = clearedPicture(QSizeF(44, 44), 1);
        CoverageRaster::strokeCircle(image, QPointF(22, 22), 20, 4, c.sweep, QColor(255, 0, 0));
        const double angle = c.degrees * std::numbers::pi / 180;
        const QPoint point(static_cast<int>(22 + 20 * std::cos(angle)), static_cast<int>(22 + 20 * std::sin(angle)));
        const QColor drawn = image.pixelColor(point);
        if (c.covered) {
            EXPECT_GT(drawn.alpha(), 200);
            EXPECT_EQ(drawn.rgb(), QColor(255, 0, 0).rgb());
        } else {
            EXPECT_EQ(drawn.alpha(), 0);
        }
        EXPECT_EQ(image.pixelColor(22, 22).alpha(), 0) << "the hole stays empty";
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "so do the corners";
    }
}

// A heatmap cell at a fractional place: whole pixels inside take the colour, pixels on an edge
// the share of them inside, corners less than edges, nothing outside.
TEST(RightPanelCards, RoundedCellCoversItsShareOfEachPixel)
{
    QImage image = clearedPicture(QSizeF(20, 12), 1);
    CoverageRaster::fillRoundedRect(image, QRectF(2.5, 1, 12.25, 9), 2, QColor(0, 0, 255));
    struct Case {
        int x;
        int y;
        int alpha;
    };
    const Case cases[] = {
        {8, 5, 255}, {3, 5, 255}, {14, 5, 191}, {2, 5, 128}, {15, 5, 0}, {8, 0, 0}, {8, 9, 255}, {8, 10, 0}, {1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_NEAR(image.pixelColor(c.x, c.y).alpha(), c.alpha, 1);
    }
    EXPECT_EQ(image.pixelColor(8, 5), QColor(0, 0, 255));
    EXPECT_LT(image.pixelColor(2, 1).alpha(), image.pixelColor(2, 5).alpha()) << "the corner is rounded off";
    EXPECT_LT(image.pixelColor(14, 9).alpha(), image.pixelColor(14, 5).alpha());
    // Drawn twice over, the colour stays itself.
    CoverageRaster::fillRoundedRect(image, QRectF(2.5, 1, 12.25, 9), 2, QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(8, 5), QColor(0, 0, 255));
}

TEST(RightPanelCards, RingSpacingGivesFiveSlotsThenEdgeToEdge)
{
    const std::pair<int, double> cases[] = {{1, 16.25}, {5, 16.25}, {6, 4.2}, {7, 0}, {12, 0}};
    for (const auto& [rings, spacing] : cases) {
        SCOPED_TRACE(rings);
        EXPECT_NEAR(RightPanelCards::ringSpacing(rings), spacing, 1e-9);
    }
    EXPECT_NEAR(44 + RightPanelCards::ringSpacing(6), 48.2, 1e-9);
}

CalendarEvent event(const QString& id, CalendarTime start, CalendarTime end)
{
    CalendarEvent e;
    e.id = id;
    e.title = id;
    e.start = start;
    e.end = end;
    return e;
}

CalendarSummary withDays(std::vector<CalendarDay> days)
{
    CalendarSummary summary = calendar();
    summary.days = std::move(days);
    return summary;
}

CalendarDay dayOf(bool isToday, int events)
{
    CalendarDay day;
    day.isToday = isToday;
    for (int i = 0; i < events; ++i) {
        day.events.push_back(event(QStringLiteral("e%1").arg(i), {9, 0}, {10, 0}));
    }
    return day;
}

TEST(RightPanelCards, EventsCountAndListTodayOnly)
{
    struct Case {
        const char* name;
        CalendarSummary summary;
        const char* count;
        std::size_t rows;
    };
    const Case cases[] = {
        {"none today", withDays({dayOf(true, 0)}), "0 events", 0},
        {"one", withDays({dayOf(true, 1)}), "1 event", 1},
        {"two", withDays({dayOf(true, 2)}), "2 events", 2},
        {"four", withDays({dayOf(true, 4)}), "4 events", 2},
        {"no day marked today", withDays({dayOf(false, 3)}), "0 events", 0},
        {"two marked today: the first counts", withDays({dayOf(true, 1), dayOf(true, 4)}), "1 event", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RightPanelCards::eventCountText(c.summary), QString::fromLatin1(c.count));
        EXPECT_EQ(c.summary.todayEvents().size(), c.rows);
    }
}

TEST(RightPanelCards, TimeRangesIn12And24HourWriting)
{
    struct Case {
        CalendarTime start;
        CalendarTime end;
        const char* twelve;
        const char* twentyFour;
    };
    const Case cases[] = {
        {{11, 0}, {13, 30}, "11:00 AM - 1:30 PM", "11:00 - 13:30"},
        {{9, 0}, {10, 30}, "9:00 - 10:30 AM", "09:00 - 10:30"},
        {{0, 15}, {0, 45}, "12:15 - 12:45 AM", "00:15 - 00:45"},
        {{23, 0}, {1, 0}, "11:00 PM - 1:00 AM", "23:00 - 01:00"}, // across midnight
        {{12, 0}, {12, 30}, "12:00 - 12:30 PM", "12:00 - 12:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twelve);
        EXPECT_EQ(CalendarTime::rangeText(c.start, c.end, false, true), QString::fromLatin1(c.twelve));
        EXPECT_EQ(CalendarTime::rangeText(c.start, c.end, true, true), QString::fromLatin1(c.twentyFour));
    }
}

TEST(RightPanelCards, MonthGradientsOnlyForRealMonths)
{
    for (const std::optional<int> month : {std::optional<int>(0), std::optional<int>(13), std::optional<int>()}) {
        EXPECT_FALSE(RightPanelCards::monthGradient(month).has_value());
    }
    const auto january = RightPanelCards::monthGradient(1);
    ASSERT_TRUE(january);
    EXPECT_EQ(january->first, QColor(0x3A, 0x6F, 0xD8));
    EXPECT_EQ(january->second, QColor(0x1B, 0x2C, 0x5E));
    EXPECT_EQ(RightPanelCards::monthGradient(12)->first, QColor(0x3E, 0x8C, 0x8F));
    EXPECT_EQ(RightPanelCards::markerToken(EventMarker::magenta), "color/accent/magenta");
}

TEST(RightPanelCards, DarkTextOverLightCovers)
{
    NowPlaying playing = track("Song");
    EXPECT_FALSE(RightPanelCards::prefersDarkText(playing)) << "no cover";
    for (const auto& [brightness, dark] : {std::pair {0.19, false}, std::pair {0.2, true}, std::pair {0.9, true}}) {
        SCOPED_TRACE(brightness);
        playing.artwork = ArtworkImage {QStringLiteral("k"), QImage(), brightness};
        EXPECT_EQ(RightPanelCards::prefersDarkText(playing), dark);
    }
    playing.isPlaying = false;
    EXPECT_EQ(RightPanelCards::mediaAccessibilityLabel(playing, true), "Song, Artist. Paused");
    playing.isPlaying = true;
    EXPECT_EQ(RightPanelCards::mediaAccessibilityLabel(playing, false),
              "Song, Artist. Playing. Playback controls not available yet");
}

TEST(ActivityHeatmapGrid, MetricsAndDayRows)
{
    const auto three = ActivityHeatmap::gridMetrics({5, 5, 5}, 252, 10);
    EXPECT_NEAR(three.cellWidth, 184.0 / 15, 1e-9);
    EXPECT_NEAR(ActivityHeatmap::monthLeadingOffset(2, three.weekCounts, 10, three.cellWidth), 174.7, 0.05);
    EXPECT_EQ(ActivityHeatmap::gridMetrics(std::vector<int>(12, 5), 300, 10).cellWidth, 0);
    EXPECT_EQ(ActivityHeatmap::gridMetrics({}, 120, 10).cellWidth, 120);
    // One month running on closes every gap to 4.
    EXPECT_EQ(ActivityHeatmap::monthGap({month("a", 5), month("b", 5)}), 10);
    EXPECT_EQ(ActivityHeatmap::monthGap({month("a", 5), month("b", 5, true)}), 4);

    // A month whose first week holds no cells lays its day out on 7 rows.
    std::vector<ActivityMonth> months {month("a", 2), month("b", 0), month("c", 1)};
    months[2].weeks.front().clear();
    const std::pair<int, int> cases[] = {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {-1, 7}};
    for (const auto& [index, rows] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ActivityHeatmap::dayRows(months, index), rows);
    }
    months[0].weeks.front().resize(4);
    EXPECT_EQ(ActivityHeatmap::dayRows(months, 0), 4);
}

TEST(ActivityHeatmapGrid, DayFrameOfAMonthWithAnEmptyFirstWeekUsesSevenRows)
{
    ModelRig rig({SettingsWidget::activity});
    auto months = std::vector {month("jan", 3)};
    months[0].weeks.front().clear();
    rig.model->setLiveActivity(months, day(0, 1, 2));
    rig.model->sectionsContainerFrame = QRectF(16, 100, 285, 400);
    rig.model->updateActivityDayFrame(false);
    ASSERT_TRUE(rig.model->activityDayFrame());
    EXPECT_DOUBLE_EQ(rig.model->activityDayFrame()->height(), 9);
    EXPECT_DOUBLE_EQ(rig.model->activityDayFrame()->top(), rig.model->activityHeatmapRect()->top() + 2 * 13);
}

TEST(MediaCoverCache, BlursEachCoverOnceAndNamesItByNumber)
{
    QImage cover(40, 40, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::white);
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 40; ++y) {
            cover.setPixelColor(x, y, Qt::black);
        }
    }
    auto& cache = MediaCoverCache::shared();
    const ArtworkImage artwork {QStringLiteral("music|id|<img src=x>|Band"), cover, 0.5};
    const QString url = cache.blurredUrl(artwork);
    EXPECT_FALSE(url.contains(QLatin1String("img"))) << "the key stays out of the address";
    const QString id = url.section(QLatin1Char('/'), 3);
    const int before = cache.blurCount();
    const QImage blurred = cache.image(id);
    ASSERT_FALSE(blurred.isNull());
    EXPECT_EQ(blurred.size(), MediaCoverCache::kCardSize * 2);
    cache.image(id);
    EXPECT_EQ(cache.blurCount(), before + 1) << "a second draw reuses the blurred backdrop";
    // The hard edge in the middle is smoothed: a pixel beside it is grey.
    const QColor middle = blurred.pixelColor(blurred.width() / 2, blurred.height() / 2);
    EXPECT_GT(middle.red(), 40);
    EXPECT_LT(middle.red(), 215);
    EXPECT_TRUE(cache.image(QStringLiteral("9999/blurred")).isNull());
    EXPECT_TRUE(cache.image(QStringLiteral("../x")).isNull());
}

} // namespace
} // namespace brenlux::test
