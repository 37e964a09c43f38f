#include "panels/PanelDisplay.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelSilhouette.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

TEST(PanelSilhouette, WorkedMetrics)
{
    struct Case {
        double progress;
        double w, h, flare, radius;
    };
    const Case cases[] = {
        {0.0, 22, 72, 0, 22},
        {0.5, 289.46, 388.93, 0, 27.84},
        {0.75, 317, 688.65, 24, 33.36},
        {1.0, 317, 832, 48, 36},
        {1.004, 317, 832, 48, 36},
        {-0.1, 13.2, 57.6, 0, 13.2},
        {-0.25, 0, 36, 0, 0},
        {-0.4, 0, 36, 0, 0},
    };
    for (const Case& c : cases) {
        const auto m = PanelSilhouette::metrics(c.progress, 317, 832);
        EXPECT_NEAR(m.width, c.w, 0.01) << c.progress;
        EXPECT_NEAR(m.height, c.h, 0.01) << c.progress;
        EXPECT_NEAR(m.flare, c.flare, 0.01) << c.progress;
        EXPECT_NEAR(m.radius, c.radius, 0.01) << c.progress;
    }
}

TEST(PanelSilhouette, ShortAreaGetsSquareCornersAndHalfHeightFlares)
{
    const auto m = PanelSilhouette::metrics(0.9, 317, 80);
    EXPECT_LE(m.flare, m.height / 2);
    EXPECT_EQ(m.radius, 0);
}

TEST(PanelSilhouette, OutlineShapeAndMirroring)
{
    const QRectF rect(0, 0, 317, 832);
    EXPECT_TRUE(PanelSilhouette::outlinePath(PanelSide::left, -0.25, rect).isEmpty());

    const QPainterPath full = PanelSilhouette::outlinePath(PanelSide::left, 1, rect);
    EXPECT_NEAR(full.boundingRect().width(), 317, 1e-9);
    EXPECT_NEAR(full.boundingRect().height(), 832, 1e-9);
    EXPECT_TRUE(full.contains(QPointF(150, 416)));
    EXPECT_TRUE(full.contains(QPointF(2, 40))) << "the flare runs along the screen edge";
    EXPECT_FALSE(full.contains(QPointF(40, 10))) << "inside the flare's hollow";
    EXPECT_FALSE(full.contains(QPointF(316, 50))) << "outside the far corner's rounding";

    const QPainterPath right = PanelSilhouette::outlinePath(PanelSide::right, 0.6, rect);
    const QPainterPath left = PanelSilhouette::outlinePath(PanelSide::left, 0.6, rect);
    for (const QPointF p : {QPointF(5, 416), QPointF(200, 300), QPointF(300, 416), QPointF(10, 200)}) {
        EXPECT_EQ(left.contains(p), right.contains(QPointF(317 - p.x(), p.y()))) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(right.contains(QPointF(316, 416)));

    const QPainterPath pill = PanelSilhouette::outlinePath(PanelSide::left, 0, QRectF(10, 20, 317, 832));
    EXPECT_NEAR(pill.boundingRect().left(), 10, 1e-9);
    EXPECT_NEAR(pill.boundingRect().top(), 20 + (832 - 72) / 2.0, 1e-9);
}

TEST(PanelSilhouette, ContentFade)
{
    EXPECT_EQ(PanelSilhouette::contentOpacity(0.35), 0);
    EXPECT_EQ(PanelSilhouette::contentOpacity(0.1), 0);
    EXPECT_NEAR(PanelSilhouette::contentOpacity(0.6), 0.5, 1e-12);
    EXPECT_EQ(PanelSilhouette::contentOpacity(0.85), 1);
    EXPECT_EQ(PanelSilhouette::contentOpacity(1.2), 1);
}

TEST(FitFrameWithinBounds, MovesOrShrinks)
{
    const QRectF bounds(0, 0, 1000, 800);
    EXPECT_EQ(fitFrameWithinBounds(QRectF(900, 100, 120, 50), bounds), (FittedFrame {QRectF(880, 100, 120, 50), false}));
    EXPECT_EQ(fitFrameWithinBounds(QRectF(300, 100, 1200, 50), bounds), (FittedFrame {QRectF(0, 100, 1000, 50), true}));
    EXPECT_EQ(fitFrameWithinBounds(QRectF(-5, -5, 10, 10), bounds), (FittedFrame {QRectF(0, 0, 10, 10), false}));
    EXPECT_EQ(fitFrameWithinBounds(QRectF(-5, -5, 10, 10), QRectF()), (FittedFrame {QRectF(-5, -5, 10, 10), false}));
}

TEST(ScreenSpace, FlipsAroundThePrimaryScreen)
{
    const QRectF primary(0, 0, 1920, 1080);
    // A panel 832 high at the bottom-left of the y-up space sits at Qt y 248.
    EXPECT_EQ(screen_space::toQt(QRectF(0, 0, 317, 832), primary), QRectF(0, 248, 317, 832));
    EXPECT_EQ(screen_space::fromQt(QRectF(0, 248, 317, 832), primary), QRectF(0, 0, 317, 832));
    // A second screen above the primary one has y-up coordinates above 1080.
    EXPECT_EQ(screen_space::fromQt(QRectF(0, -1080, 1920, 1080), primary), QRectF(0, 1080, 1920, 1080));
    EXPECT_EQ(screen_space::toQt(QPointF(10, 1080), primary), QPointF(10, 0));
    EXPECT_EQ(screen_space::fromQt(QPointF(10, 0), primary), QPointF(10, 1080));
}

PanelDisplay display(QString id, QRectF frame)
{
    return {std::move(id), frame, frame};
}

TEST(PanelDisplays, ContainingUsesHalfOpenFrames)
{
    const QList<PanelDisplay> list {display("A", {0, 0, 1000, 800}), display("B", {1000, 0, 1000, 800})};
    EXPECT_EQ(displayContaining(list, {1000, 10})->id, "B");
    EXPECT_EQ(displayContaining(list, {0, 0})->id, "A");
    EXPECT_FALSE(displayContaining(list, {2000, 10}));
    EXPECT_FALSE(displayContaining(list, {10, 800}));
}

TEST(PanelDisplays, NearestBreaksTiesByPosition)
{
    struct Case {
        QList<PanelDisplay> list;
        QPointF point;
        QString expected;
    };
    const Case cases[] = {
        {{}, {0, 0}, {}},
        {{display("B", {1100, 0, 1000, 800}), display("A", {0, 0, 1000, 800})}, {1050, -10}, "A"}, // smaller min x
        {{display("B", {0, 900, 1000, 100}), display("A", {0, 0, 1000, 100})}, {-10, 500}, "A"},    // smaller min y
        {{display("Z", {0, 0, 100, 100}), display("Y", {0, 0, 100, 50})}, {-10, 10}, "Y"},          // id order
        {{display("A", {0, 0, 100, 100}), display("B", {500, 0, 100, 100})}, {450, 50}, "B"},       // distance
        {{display("A", {0, 0, 100, 100})}, {50, 50}, "A"},
    };
    for (const Case& c : cases) {
        const auto found = nearestDisplay(c.list, c.point);
        EXPECT_EQ(found ? found->id : QString(), c.expected);
    }
}

TEST(PanelDisplays, OuterEdgeSegments)
{
    const PanelDisplay left = display("L", {0, 0, 1000, 1000});
    const PanelDisplay right = display("R", {1000, 0, 1000, 1000});
    const PanelDisplay lowRight = display("R", {1000, 0, 1000, 600});
    const PanelDisplay corner = display("C", {1000, 1000, 500, 500}); // meets at one point only
    const PanelDisplay middle = display("M", {1000, 300, 800, 200});

    struct Case {
        PanelSide side;
        QList<PanelDisplay> list;
        std::vector<VerticalRange> expected;
    };
    const Case cases[] = {
        {PanelSide::right, {left, right}, {}},
        {PanelSide::left, {left, right}, {{0, 1000}}},
        {PanelSide::right, {left, lowRight}, {{600, 1000}}},
        {PanelSide::right, {left, corner}, {{0, 1000}}},
        {PanelSide::right, {left, middle}, {{0, 300}, {500, 1000}}},
        {PanelSide::right, {left}, {{0, 1000}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outerEdgeSegments(c.side, left, c.list), c.expected);
    }
}

struct ScriptedPanel final : DisplayPlacedPanel {
    PanelDisplayChange answer;
    explicit ScriptedPanel(PanelDisplayChange a) : answer(a) {}
    PanelDisplayChange displaysChanged(const QList<PanelDisplay>&) override { return answer; }
};

TEST(PanelDisplayChangeHandler, SuspendsOnlyRemovedPanels)
{
    ScriptedPanel left(PanelDisplayChange::removed);
    ScriptedPanel right(PanelDisplayChange::replaced);
    ScriptedPanel onboarding(PanelDisplayChange::unaffected);
    PanelDisplayChangeHandler handler;
    handler.displaysChanged({}); // nothing registered, nothing set
    handler.add(PanelSide::left, &left);
    handler.add(PanelSide::right, &right);
    handler.add(PanelDisplayChangeHandler::Onboarding {}, &onboarding);
    std::vector<PanelDisplayChangeHandler::Slot> suspended;
    handler.displaysChanged({});
    handler.setSuspend([&](PanelDisplayChangeHandler::Slot slot) { suspended.push_back(slot); });
    handler.displaysChanged({});
    ASSERT_EQ(suspended.size(), 1u);
    EXPECT_EQ(suspended[0], PanelDisplayChangeHandler::Slot(PanelSide::left));
    ASSERT_EQ(handler.log().size(), 6u);
    EXPECT_EQ(handler.log()[4].second, PanelDisplayChange::replaced);
    EXPECT_EQ(handler.log()[5].first, PanelDisplayChangeHandler::Slot(PanelDisplayChangeHandler::Onboarding {}));
}

} // namespace
