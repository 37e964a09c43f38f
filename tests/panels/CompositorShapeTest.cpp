#include "panels/CompanionInputShape.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"

#include "FakeWindowShaping.h"
#include "support/KitEngine.h"
#include "support/TestEnvironment.h"

#include <QQmlEngine>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::waitUntil;

namespace {

// A window that is not blended by a compositing manager is bounded by its shape (the rest would
// show black); under one it keeps its whole rectangle, or it would stay cut to the shape it
// had when the compositing manager started. Each row starts or stops the compositing manager
// between two showings or while the window is shown.
// "WxH at X,Y" of a shape's bounding rectangle, as xwininfo -shape tells its extents.
std::string extents(const std::optional<QRegion>& shape)
{
    if (!shape) {
        return "the whole window";
    }
    const QRect r = shape->boundingRect();
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

struct Step {
    const char* what;
    enum { flip, show, hide } action;
    bool boundedAfter;
};

// clang-format off
const Step kSteps[] = {
    {"shown without a compositor", Step::show, true},
    {"hidden", Step::hide, true},
    {"a compositor starts while hidden", Step::flip, false},
    {"shown again under it", Step::show, false},
    {"the compositor stops while shown", Step::flip, true},
    {"hidden again", Step::hide, true},
    {"shown a third time without it", Step::show, true},
    {"a compositor starts while shown", Step::flip, false},
};
// clang-format on

TEST(WindowShapesFollowTheCompositor, SidePanel)
{
    test::KitEngine engine;
    PanelPresentation presentation;
    SidePanelController controller(PanelSide::left, true, &presentation, &engine, QUrl(),
                                   SidePanelController::kLeftSize);
    const PanelDisplay display {"d", QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080)};
    controller.setDisplayPlacement(SidePanelController::DisplayPlacement {[&] { return QList<PanelDisplay> {display}; },
                                                                          [] { return QPointF(10, 10); }});
    const auto shaping = std::make_shared<test::FakeWindowShaping>();
    controller.setWindowShaping(shaping);
    QWindow* window = controller.panel();
    bool compositor = false;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        switch (step.action) {
        case Step::flip:
            compositor = !compositor;
            shaping->setCompositor(compositor);
            break;
        case Step::show: {
            bool opened = false;
            controller.open([&] { opened = true; });
            ASSERT_TRUE(waitUntil([&] { return opened && presentation.settled(); }, 4000));
            break;
        }
        case Step::hide:
            controller.hideImmediately();
            break;
        }
        const std::optional<QRegion> bounding = shaping->boundingShape(window);
        if (!step.boundedAfter) {
            EXPECT_FALSE(bounding.has_value()) << "the whole window is drawn, not " << extents(bounding);
            continue;
        }
        ASSERT_TRUE(bounding.has_value());
        if (controller.isVisible()) {
            EXPECT_TRUE(*bounding == shaping->input.value(window))
                << "the window is cut to the silhouette it takes clicks in, not " << extents(bounding);
            EXPECT_TRUE(bounding->contains(QPoint(150, 416)));
            EXPECT_FALSE(bounding->contains(QPoint(314, 3))) << "the far corner is rounded away";
        }
    }
}

TEST(WindowShapesFollowTheCompositor, CompanionWindow)
{
    QQmlEngine engine;
    LeftPanelToastWindow toast;
    const auto shaping = std::make_shared<test::FakeWindowShaping>();
    toast.setWindowShaping(shaping);
    const QUrl card
        = QUrl::fromLocalFile(test::sourceDir() + QStringLiteral("/tests/panels/fixtures/CompanionCardContent.qml"));
    ASSERT_EQ(toast.content().load(engine, {card}), std::nullopt);
    bool compositor = false;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        switch (step.action) {
        case Step::flip:
            compositor = !compositor;
            shaping->setCompositor(compositor);
            break;
        case Step::show:
            toast.orderFrontAbove(nullptr);
            break;
        case Step::hide:
            toast.orderOut();
            break;
        }
        // The card's shape follows the window's next frame.
        if (toast.isVisible()) {
            ASSERT_TRUE(waitUntil([&] { return !shaping->input.value(&toast).isEmpty(); }));
        }
        const std::optional<QRegion> bounding = shaping->boundingShape(&toast);
        if (!step.boundedAfter) {
            EXPECT_FALSE(bounding.has_value()) << "the whole window is drawn, not " << extents(bounding);
            continue;
        }
        ASSERT_TRUE(bounding.has_value()) << "the window is drawn black around its card";
        EXPECT_TRUE(*bounding == toast.inputShape().region()) << "cut to its card, not " << extents(bounding);
        EXPECT_TRUE(bounding->contains(QPoint(133, 35)));
        EXPECT_FALSE(bounding->contains(QPoint(133, 90))) << "below the card";
    }
}

} // namespace
