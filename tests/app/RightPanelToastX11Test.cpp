#include "RealRightPanel.h"

#include "app/PanelGuards.h"
#include "services/updates/UpdateCenter.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelGeometry.h"
#include "panels/SidePanelController.h"
#include "right_panel/RightPanelModel.h"
#include "right_panel/RightPanelToastController.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using W = SettingsWidget;

void clickAt(const QPoint& point)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                                   QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Saves the toast window's own 266 x 100 pixels, once the card has been drawn.
QImage saveToast(const QRect& window, const QString& name)
{
    waitUntil([] { return false; }, 300);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(window);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/") + name));
    return shot;
}

TEST(RightPanelToastX11, BesideTheRealPanelUndoUpdateAndErrorCards)
{
    X11Probe probe {x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    RealRightPanel right;
    right.wire();
    SidePanelController& panel = right.panel;
    SettingsModel& settings = right.settings;
    RightPanelWiring& wiring = right.wiring;
    PanelErrorPreviewModel errors;
    std::optional<PanelErrorDestination> opened;
    errors.open = [&](PanelErrorDestination destination) { opened = destination; };
    wiring.wireToast(panel, right.engine, right.shaping, [] { return true; }, &errors);
    RightPanelToastController& toast = *wiring.toast();
    EXPECT_EQ(toast.window()->content().item(), nullptr) << "the cards' views are made when the window first shows";
    const auto toastID = static_cast<std::uint32_t>(toast.window()->winId());

    OtherClientWindow client(probe, QRect(0, 0, 1920, 1080), "client-beneath", OtherClientWindow::Kind::overrideRedirect);
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(client.id); }));
    panel.showImmediately();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(toastID); })) << "on screen once the panel has opened";
    ASSERT_NE(toast.window()->content().item(), nullptr) << toast.window()->content().errorText().toStdString();
    EXPECT_TRUE(probe.inputShape(toastID).isEmpty()) << "no card yet: every click goes through";

    wiring.model()->removeWidgetWithUndo(W::calendar);
    EXPECT_FALSE(settings.widgets().shown.contains(W::calendar));
    ASSERT_TRUE(waitUntil([&] { return toast.property("kind").toString() == "undo"; }));

    // Once the panel's outline has settled: 16 points in from the panel's right edge, 52 points
    // under the outline's bottom.
    QRect settled;
    ASSERT_TRUE(waitUntil([&] {
        const QRect now = probe.rootGeometry(toastID);
        const bool same = now == settled;
        settled = now;
        waitUntil([] { return false; }, 150);
        return same;
    }));
    const QRect panelRect = probe.rootGeometry(static_cast<std::uint32_t>(panel.panel()->winId()));
    const QRect window = probe.rootGeometry(toastID);
    EXPECT_EQ(window.right(), panelRect.right() - 16);
    EXPECT_EQ(window.size(), QSize(266, 100));
    const auto anchor = toast.placement()->anchor();
    ASSERT_TRUE(anchor);
    const auto expected = CompanionPlacement::toastFrame(*anchor, wiring.model()->preferredPanelHeight(), PanelSide::right);
    ASSERT_TRUE(expected);
    EXPECT_EQ(QRectF(window), screen_space::toQt(*expected, screen_space::primaryGeometry()));
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(toastID).boundingRect() == QRect(0, 0, 266, 71); }))
        << "the undo card leaves the window's bottom 13 points to the windows below";

    // For the auto-close guards the card is part of the panel; the strip under it is not.
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    PanelGuards guards(nullptr, &panel, &menus, &keyboard);
    guards.setRightPanelModel(wiring.model());
    guards.addToast(&toast);
    const auto yUp = [](const QPoint& p) { return screen_space::fromQt(QPointF(p)); };
    EXPECT_TRUE(guards.pointerInside(PanelSide::right, yUp(window.topLeft() + QPoint(133, 60))));
    EXPECT_FALSE(guards.pointerInside(PanelSide::right, yUp(window.topLeft() + QPoint(133, 83))));

    clickAt(window.topLeft() + QPoint(133, 72));
    EXPECT_TRUE(waitUntil([&] { return client.buttonPresses() == 1; }, 3000))
        << "a click 72 points below the top passes an undo card";
    EXPECT_EQ(saveToast(window, QStringLiteral("right-toast-undo.png")).size(), QSize(266, 100));

    auto* action = toast.window()->content().item()->findChild<QQuickItem*>(QStringLiteral("toastAction"));
    ASSERT_NE(action, nullptr);
    const QPointF centre = action->mapToScene(QPointF(action->width() / 2, action->height() / 2));
    clickAt(window.topLeft() + centre.toPoint());
    EXPECT_TRUE(waitUntil([&] { return settings.widgets().shown.contains(W::calendar); }, 3000))
        << "Undo puts the widget back into the settings";

    // The update offer takes the whole card; "Not Now" answers the centre.
    UpdateCenter updates;
    wiring.followUpdates(updates);
    bool answered = false;
    updates.updateFound(QStringLiteral("2.0"), true, [&](bool install) { answered = !install; });
    ASSERT_TRUE(waitUntil([&] { return toast.property("kind").toString() == "update"; }));
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(toastID).boundingRect() == QRect(0, 0, 266, 84); }));
    saveToast(window, QStringLiteral("right-toast-update.png"));
    auto* notNow = toast.window()->content().item()->findChild<QQuickItem*>(QStringLiteral("notNowButton"));
    ASSERT_NE(notNow, nullptr);
    clickAt(window.topLeft() + notNow->mapToScene(QPointF(notNow->width() / 2, notNow->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return answered; }, 3000)) << "Not Now reaches the update centre";
    ASSERT_TRUE(waitUntil([&] { return toast.property("kind").toString().isEmpty(); }));

    // The error card of one line is 84 high: the same click reaches it.
    errors.setRightContent(PanelErrorAlertContent {"Calendar could not be read.", PanelErrorDestination::calendar});
    ASSERT_TRUE(waitUntil([&] { return toast.property("kind").toString() == "error"; }));
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(toastID).boundingRect() == QRect(0, 0, 266, 84); }));
    EXPECT_EQ(saveToast(window, QStringLiteral("right-toast-error.png")).size(), QSize(266, 100));
    clickAt(window.topLeft() + QPoint(133, 72));
    EXPECT_TRUE(waitUntil([&] { return opened == PanelErrorDestination::calendar; }, 3000))
        << "a click 72 points below the top reaches an error card";
    EXPECT_EQ(client.buttonPresses(), 1);

    panel.hideImmediately();
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(toastID); })) << "gone at hidden";
    EXPECT_FALSE(toast.currentKind());
}

} // namespace
} // namespace brenlux::test
