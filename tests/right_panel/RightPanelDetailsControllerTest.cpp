#include "RightPanelFixtures.h"

#include "panels/LeftPanelToastWindow.h"
#include "right_panel/details/RightPanelDetailsController.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using namespace std::chrono_literals;
using C = RightPanelDetailsController;

TEST(RightPanelDetailsController, FrameBesideThePanel)
{
    // y-up points: a 1920 x 1080 display with a 30 point bar on top; the panel 340 wide at the
    // right edge, from y 100 to 900.
    const QRectF bounds(0, 0, 1920, 1050);
    const QRectF panel(1570, 100, 340, 800);
    struct Case {
        const char* name;
        QRectF panelFrame;
        QRectF bounds;
        std::optional<double> activityTop;
        std::optional<double> aiUsageTop;
        double height;
        std::optional<QRectF> frame;
    };
    const std::vector<Case> cases {
        {"ring row 120 down: top 16 above it", panel, bounds, std::nullopt, 120, 183,
         QRectF(1351, 900 - 104 - 183, 211, 183)},
        {"activity section wins when due", panel, bounds, 300, 120, 183, QRectF(1351, 900 - 258 - 183, 211, 183)},
        {"a taller day card keeps the top edge", panel, bounds, 300, 120, 215, QRectF(1351, 900 - 258 - 215, 211, 215)},
        {"halves round away from zero", QRectF(1570.5, 100, 340, 800), bounds, std::nullopt, 120.5, 183,
         QRectF(1352, 613, 211, 183)},
        {"near the top: clamped to the usable top", QRectF(1570, 300, 340, 800), bounds, std::nullopt, 0, 183,
         QRectF(1351, 1050 - 183, 211, 183)},
        {"near the bottom: clamped to the usable bottom", QRectF(1570, -700, 340, 800), bounds, std::nullopt, 60, 183,
         QRectF(1351, 0, 211, 183)},
        {"no room on the left: starts at the usable left", QRectF(100, 100, 340, 800), bounds, std::nullopt, 120, 183,
         QRectF(0, 900 - 104 - 183, 211, 183)},
        {"no anchor: no move", panel, bounds, std::nullopt, std::nullopt, 183, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(C::frameFor({c.panelFrame, c.bounds, std::nullopt}, c.activityTop, c.aiUsageTop, c.height), c.frame);
    }
}

TEST(RightPanelDetailsController, CardHitShapeHangsFromTheTopWithRoundCorners)
{
    const QRectF window(100, 500, 211, 183); // y-up: top edge at 683
    EXPECT_TRUE(C::cardContains(window, 63, QPointF(200, 660)));
    EXPECT_FALSE(C::cardContains(window, 63, QPointF(200, 610))) << "below a short card";
    EXPECT_FALSE(C::cardContains(window, 63, QPointF(101, 682))) << "the rounded corner";
    EXPECT_TRUE(C::cardContains(window, 63, QPointF(116, 667)));
    EXPECT_FALSE(C::cardContains(window, 0, QPointF(200, 660))) << "no card";
}

TEST(RightPanelDetailsController, PublishesTheShownCardAndItsHover)
{
    ModelRig rig;
    UsageRing codex = ring("codex", 0.42);
    codex.details = AIUsageDetails {};
    codex.details->serviceName = "Codex";
    codex.details->sessionTitle = "5-hour limit";
    codex.details->weeklyTitle = "Weekly limit";
    codex.details->weeklyUsed = 0.125;
    codex.details->lastUsed = "Last used 3 min ago";
    rig.model->setLiveUsage(std::vector {codex});
    rig.present();
    C controller(rig.model.get(), std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::never,
                                                                         QSize(211, 183)),
                 rig.scheduler);
    int changes = 0;
    QObject::connect(&controller, &C::changed, [&] { ++changes; });
    EXPECT_EQ(controller.kind(), "");
    EXPECT_EQ(controller.cardHeight(), 0);
    controller.setPointerOverCard(true);
    EXPECT_FALSE(rig.model->isPointerOverDetailsCard()) << "no card to be over";

    rig.model->setDetailsFocus("live.ring.codex", true);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(controller.kind(), "aiUsage");
    EXPECT_EQ(controller.cardHeight(), 183);
    const QVariantMap card = controller.aiUsage();
    EXPECT_EQ(card["title"].toString(), "Codex Usage");
    const QVariantList sections = card["sections"].toList();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].toMap()["usedText"].toString(), "42% Used");
    EXPECT_EQ(sections[0].toMap()["remainingText"].toString(), "58% Remaining");
    EXPECT_EQ(sections[1].toMap()["usedText"].toString(), "13% Used");
    EXPECT_EQ(card["logoWidth"].toDouble(), 18);

    // Leaving the ring for the card keeps it; leaving the card hides it.
    controller.setPointerOverCard(true);
    rig.model->setDetailsFocus("live.ring.codex", false);
    rig.scheduler.advance(1s);
    EXPECT_EQ(controller.kind(), "aiUsage");
    controller.setPointerOverCard(false);
    rig.scheduler.advance(350ms);
    EXPECT_EQ(controller.kind(), "");
}

} // namespace
} // namespace brenlux::test
