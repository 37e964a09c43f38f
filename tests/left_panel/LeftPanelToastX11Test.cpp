#include "LeftPanelTestSupport.h"

#include "left_panel/LeftPanelToastController.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelMorph.h"
#include "panels/PanelPresentation.h"
#include "platform/x11/X11WindowShaper.h"
#include "ui/UiModule.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

void clickAt(const QPoint& point)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                                   QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

TEST(LeftPanelToastX11, BesideTheRealPanelTheCardTakesClicksAndUndoReachesTheLibrary)
{
    X11Probe probe {x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    QQmlEngine engine;
    ui::prepareEngine(engine);
    registerPanelQmlTypes();
    PanelPresentation presentation;
    SidePanelController panel(PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize);
    const auto shaping = std::make_shared<X11WindowShaper>();
    panel.setWindowShaping(shaping);

    ModelFixture f;
    PanelErrorPreviewModel errors;
    auto window = std::make_unique<LeftPanelToastWindow>();
    window->setWindowShaping(shaping);
    LeftPanelToastController toast(f.model.get(), &errors, [] { return 600.0; }, [] { return true; }, std::move(window));
    ASSERT_EQ(toast.window()->content().load(engine, {LeftPanelToastController::viewUrl(), {{"toast", &toast}}}),
              std::nullopt);
    toast.attach(&panel);
    const auto toastID = static_cast<std::uint32_t>(toast.window()->winId());

    f.library->pinned = {pinnedApp("writer", "A document editor with a rather long title that cannot fit")};
    f.library->unpin("app:writer");

    OtherClientWindow client(probe, QRect(0, 0, 1400, 1080), "client-beneath", OtherClientWindow::Kind::overrideRedirect);
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(client.id); }));
    panel.showImmediately();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(toastID); })) << "on screen once the panel has opened";
    ASSERT_TRUE(waitUntil([&] { return toast.property("kind").toString() == "undo"; }));

    // Once the panel's outline has settled: 16 points in from the panel's left edge, 52 points under
    // the outline's bottom.
    QRect settled;
    ASSERT_TRUE(waitUntil([&] {
        const QRect now = probe.rootGeometry(toastID);
        const bool same = now == settled;
        settled = now;
        waitUntil([] { return false; }, 150);
        return same;
    }));
    const QRect panelRect = probe.rootGeometry(static_cast<std::uint32_t>(panel.panel()->winId()));
    const QRect card = probe.rootGeometry(toastID);
    EXPECT_EQ(card.left(), panelRect.left() + 16);
    EXPECT_EQ(card.size(), QSize(266, 84));
    const auto anchor = toast.placement()->anchor();
    ASSERT_TRUE(anchor);
    const auto expected = LeftPanelToastController::frame(*anchor, 600);
    ASSERT_TRUE(expected);
    EXPECT_EQ(QRectF(card), screen_space::toQt(*expected, screen_space::primaryGeometry()))
        << "52 points under the drawn outline, inside the screen";
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(toastID).boundingRect() == QRect(0, 0, 266, 71); }))
        << "the undo card leaves the window's bottom 13 points to the windows below";

    clickAt(card.topLeft() + QPoint(133, 78));
    EXPECT_TRUE(waitUntil([&] { return client.buttonPresses() == 1; }, 3000)) << "a click beside the card goes below";

    waitUntil([] { return false; }, 300);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.copy(card.adjusted(-40, -40, 40, 40)).save(folder + QStringLiteral("/left-toast-unpin.png")));

    auto* action = toast.window()->content().item()->findChild<QQuickItem*>(QStringLiteral("toastAction"));
    ASSERT_NE(action, nullptr);
    const QPointF centre = action->mapToScene(QPointF(action->width() / 2, action->height() / 2));
    clickAt(card.topLeft() + centre.toPoint());
    EXPECT_TRUE(waitUntil([&] { return f.library->unpins.isEmpty(); }, 3000)) << "Undo reaches the library";

    // The offer of the last session takes the whole card.
    f.model->setSessionOffer(LeftPanelSessionOffer {3, 12});
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(toastID).boundingRect() == QRect(0, 0, 266, 84); }));
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).copy(card.adjusted(-40, -40, 40, 40)).save(
        folder + QStringLiteral("/left-toast-session-offer.png")));
    f.model->setSessionOffer(std::nullopt);
    errors.setLeftContent(PanelErrorAlertContent {"Calendar could not be read.", PanelErrorDestination::calendar});
    ASSERT_TRUE(waitUntil([&] { return toast.property("kind").toString() == "error"; }));
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).copy(card.adjusted(-40, -40, 40, 40)).save(
        folder + QStringLiteral("/left-toast-error.png")));

    panel.hideImmediately();
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(toastID); })) << "gone at hidden";
    EXPECT_FALSE(toast.currentKind());
}

} // namespace
} // namespace brenlux::test
