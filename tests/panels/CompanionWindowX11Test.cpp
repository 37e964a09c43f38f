#include "panels/CompanionInputShape.h"
#include "panels/CompanionPlacement.h"
#include "panels/LeftPanelToastWindow.h"
#include "platform/x11/X11WindowShaper.h"
#include "panels/PanelContent.h"
#include "panels/PanelDisplay.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "support/KitEngine.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

using namespace brenlux;
using brenlux::test::waitUntil;

namespace {

// A click of the first button at a root (y-down) position.
void clickAt(const QPoint& point)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                                   QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// The companion hangs 300 points below the panel's top edge, 300 points right of it.
std::optional<QRectF> besideThePanel(const CompanionPlacement::Anchor& anchor)
{
    const QSizeF size = LeftPanelToastWindow::kToastSize;
    return QRectF(maxX(anchor.panelFrame) + 300, maxY(anchor.panelFrame) - 300 - size.height(), size.width(),
                  size.height());
}

class CompanionWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(probe.isConnected());
        panel = std::make_unique<SidePanelController>(PanelSide::left, true, &presentation, &engine, QUrl(),
                                                      SidePanelController::kLeftSize);
        panel->setWindowShaping(shaping);
        window = std::make_unique<LeftPanelToastWindow>();
        window->setWindowShaping(shaping);
        ASSERT_EQ(window->content().load(engine, {fixture()}), std::nullopt);
        placement = std::make_unique<CompanionPlacement>(window.get(), panel.get(),
                                                         CompanionPlacement::Presence::withPanel, besideThePanel);
    }

    static QUrl fixture()
    {
        return QUrl::fromLocalFile(brenlux::test::sourceDir() + QStringLiteral("/tests/panels/fixtures/CompanionCardContent.qml"));
    }

    std::uint32_t companionId() const { return static_cast<std::uint32_t>(window->winId()); }
    std::uint32_t panelId() const { return static_cast<std::uint32_t>(panel->panel()->winId()); }
    QQuickItem* card() const { return window->content().item()->findChild<QQuickItem*>(QStringLiteral("card")); }
    int cardPresses() const { return window->content().item()->property("presses").toInt(); }

    // Whether the companion lies directly above its panel in the X stacking order.
    bool rightAboveThePanel() const
    {
        const QVector<std::uint32_t> order = probe.stackingOrder();
        const qsizetype below = order.indexOf(panelId());
        return below >= 0 && order.indexOf(companionId()) == below + 1;
    }

    brenlux::test::X11Probe probe {brenlux::test::x11Session().display()};
    brenlux::test::KitEngine engine;
    PanelPresentation presentation;
    std::unique_ptr<SidePanelController> panel;
    std::shared_ptr<X11WindowShaper> shaping = std::make_shared<X11WindowShaper>();
    std::unique_ptr<LeftPanelToastWindow> window;
    std::unique_ptr<CompanionPlacement> placement;
};

TEST_F(CompanionWindows, ClicksReachTheCardOnlyAndTheClientBeneathEverywhereElse)
{
    // One client has the keyboard; another one's window lies where the companion will be.
    brenlux::test::OtherClientWindow focused(probe, QRect(0, 0, 800, 600), "client-with-keyboard");
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == focused.id && probe.inputFocus() == focused.id; }))
        << "the window manager activates the client";
    brenlux::test::OtherClientWindow client(probe, QRect(400, 200, 800, 600), "client-beneath",
                                          brenlux::test::OtherClientWindow::Kind::overrideRedirect);
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(client.id); }));

    panel->showImmediately();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(companionId()); })) << "on screen once the panel has opened";
    EXPECT_EQ(window->property(LeftPanelToastWindow::kAppearanceProperty).toString(), "dark");

    // Placed from the panel's y-up frame: 300 right of the panel's right edge, 300 below its top.
    const QRect panelRect = probe.rootGeometry(panelId());
    const QRect companion = probe.rootGeometry(companionId());
    EXPECT_EQ(companion, QRect(panelRect.right() + 1 + 300, panelRect.top() + 300, 266, 100));
    ASSERT_TRUE(probe.rootGeometry(client.id).contains(companion)) << "the client lies beneath the companion";
    EXPECT_TRUE(rightAboveThePanel());

    // Only the card (the top 71 points, corners rounded by 24) takes the pointer.
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(companionId()).boundingRect() == QRect(0, 0, 266, 71); }))
        << "input shape " << probe.inputShape(companionId()).boundingRect().height();
    EXPECT_FALSE(probe.inputShape(companionId()).contains(QPoint(1, 1))) << "the rounded corner lets clicks through";

    const std::vector<std::pair<QPoint, bool>> clicks {
        {{133, 35}, true},   // the card's middle
        {{133, 78}, false},  // inside the window, below the card
        {{2, 2}, false},     // the card's rounded corner
        {{260, 40}, true},   // near the card's right edge
    };
    int presses = 0;
    int clientPresses = 0;
    for (const auto& [offset, onCard] : clicks) {
        SCOPED_TRACE(QStringLiteral("click at %1,%2").arg(offset.x()).arg(offset.y()).toStdString());
        clickAt(companion.topLeft() + offset);
        (onCard ? presses : clientPresses) += 1;
        EXPECT_TRUE(waitUntil([&] { return cardPresses() == presses && client.buttonPresses() == clientPresses; }, 3000))
            << "card " << cardPresses() << ", client " << client.buttonPresses();
    }

    // Only the card is drawn: the client shows beside it, inside the companion's frame.
    brenlux::test::waitUntil([] { return false; }, 200);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const QImage image = shot.toImage();
    EXPECT_EQ(image.pixelColor(companion.topLeft() + QPoint(133, 78)).rgb() & 0xffffff,
              brenlux::test::OtherClientWindow::kBackground);
    EXPECT_EQ(image.pixelColor(companion.topLeft() + QPoint(133, 35)), QColor("#2c2d33"));
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.copy(companion.adjusted(-40, -40, 40, 40)).save(folder + QStringLiteral("/companion-window.png")));

    // Clicking the card took no focus: the other client keeps the keyboard.
    EXPECT_EQ(probe.activeWindow(), focused.id);
    EXPECT_EQ(probe.inputFocus(), focused.id);
    EXPECT_NE(QGuiApplication::focusWindow(), window.get());
    EXPECT_FALSE(window->makeKey()) << "a toast never takes the keyboard";
    brenlux::test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(probe.inputFocus(), focused.id);

    // The card shrinks: the input shape follows, and a click where the card was reaches the client.
    card()->setHeight(40);
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(companionId()).boundingRect() == QRect(0, 0, 266, 40); }));
    EXPECT_TRUE(window->cardContains(screen_space::fromQt(QPointF(companion.topLeft() + QPoint(133, 20)))));
    EXPECT_FALSE(window->cardContains(screen_space::fromQt(QPointF(companion.topLeft() + QPoint(133, 55)))));
    clickAt(companion.topLeft() + QPoint(133, 55));
    EXPECT_TRUE(waitUntil([&] { return client.buttonPresses() == clientPresses + 1; }, 3000));
    EXPECT_EQ(cardPresses(), presses);

    // A hidden card takes nothing.
    card()->setVisible(false);
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(companionId()).isEmpty(); }));

    panel->hideImmediately();
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(companionId()); })) << "gone with the panel";
    EXPECT_FALSE(window->cardContains(screen_space::fromQt(QPointF(companion.topLeft() + QPoint(133, 20)))));
}

TEST_F(CompanionWindows, StaysRightAboveItsPanelAndFollowsItOnDisplayChanges)
{
    QList<PanelDisplay> displays = currentDisplays();
    ASSERT_FALSE(displays.isEmpty());
    panel->setDisplayPlacement(SidePanelController::DisplayPlacement {[&] { return displays; },
                                                                      [&] { return displays.front().frame.center(); }});
    panel->showImmediately();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(companionId()); }));
    EXPECT_TRUE(rightAboveThePanel());

    // Ordering the panel to the front again (it raises itself) puts the companion back above it.
    panel->showImmediately();
    EXPECT_TRUE(waitUntil([&] { return rightAboveThePanel(); }));

    // The display's usable area loses 180 points at the top: the panel moves down, and so does
    // the companion.
    const int topBefore = probe.rootGeometry(companionId()).top();
    displays.front().visibleFrame.setHeight(displays.front().visibleFrame.height() - 180);
    PanelDisplayChangeHandler handler;
    handler.add(PanelSide::left, panel.get());
    handler.displaysChanged(displays);
    ASSERT_EQ(handler.log().front().second, PanelDisplayChange::replaced);
    const int panelTop = probe.rootGeometry(panelId()).top();
    EXPECT_TRUE(waitUntil([&] { return probe.rootGeometry(companionId()).top() == panel->panel()->geometry().top() + 300; }))
        << "companion top " << probe.rootGeometry(companionId()).top() << ", panel top " << panelTop;
    EXPECT_EQ(probe.rootGeometry(companionId()).top(), topBefore + 90);
    panel->hideImmediately();
}

// A compositing manager that starts between two openings and stops while the panel is shown:
// under it the panel and its companion are whole windows (it blends their transparent parts);
// without it each is cut to what it draws, its silhouette and its card, else the transparent
// parts would show black.
TEST_F(CompanionWindows, ShapesFollowACompositorThatStartsAndStops)
{
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const char* selection = "_NET_WM_CM_S0"; // the test display has one screen
    ASSERT_EQ(probe.selectionOwner(selection), 0u) << "no compositing manager runs yet";
    auto open = [&] {
        bool opened = false;
        panel->open([&] { opened = true; });
        ASSERT_TRUE(
            waitUntil([&] { return opened && presentation.settled() && probe.isViewable(companionId()); }, 5000));
        ASSERT_TRUE(waitUntil([&] { return probe.inputShape(companionId()).boundingRect() == QRect(0, 0, 266, 71); }));
    };
    auto save = [&](const QString& name) {
        waitUntil([] { return false; }, 200); // the last frames reach the screen
        const QRect frame = probe.rootGeometry(panelId()).united(probe.rootGeometry(companionId()));
        QGuiApplication::primaryScreen()->grabWindow(0).copy(frame.adjusted(-20, -20, 20, 20)).save(folder + name);
    };
    const QRegion wholePanel(QRect(QPoint(0, 0), probe.rootGeometry(panelId()).size()));
    const QRegion wholeCompanion(QRect(QPoint(0, 0), LeftPanelToastWindow::kToastSize));
    auto expectCut = [&] {
        const QRegion silhouette = probe.inputShape(panelId());
        EXPECT_TRUE(waitUntil([&] { return probe.boundingShape(panelId()) == silhouette; }))
            << "the panel is cut to its silhouette: " << probe.boundingShape(panelId()).boundingRect().width() << "x"
            << probe.boundingShape(panelId()).boundingRect().height();
        EXPECT_FALSE(silhouette.contains(QPoint(314, 3))) << "the far corner is rounded away";
        EXPECT_TRUE(waitUntil([&] { return probe.boundingShape(companionId()) == probe.inputShape(companionId()); }))
            << "the companion is cut to its card";
    };
    auto expectWhole = [&] {
        EXPECT_TRUE(waitUntil([&] { return probe.boundingShape(panelId()) == wholePanel; }))
            << "the panel is whole: " << probe.boundingShape(panelId()).boundingRect().width() << "x"
            << probe.boundingShape(panelId()).boundingRect().height();
        EXPECT_TRUE(waitUntil([&] { return probe.boundingShape(companionId()) == wholeCompanion; }))
            << "the companion is whole";
    };

    {
        SCOPED_TRACE("first opening, no compositing manager");
        open();
        expectCut();
        panel->hideImmediately();
    }

    QProcess compositor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), brenlux::test::x11Session().display());
    compositor.setProcessEnvironment(environment);
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr is missing (scripts/setup installs it)";
    ASSERT_TRUE(waitUntil([&] { return probe.selectionOwner(selection) != 0; }, 5000));
    {
        SCOPED_TRACE("second opening, a compositing manager started in between");
        open();
        expectWhole();
        save(QStringLiteral("/compositor-started.png"));
    }
    {
        SCOPED_TRACE("the compositing manager stops while the panel is shown");
        compositor.terminate();
        ASSERT_TRUE(compositor.waitForFinished());
        ASSERT_TRUE(waitUntil([&] { return probe.selectionOwner(selection) == 0; }, 5000));
        expectCut();
        save(QStringLiteral("/compositor-stopped.png"));
        panel->hideImmediately();
    }
    {
        SCOPED_TRACE("third opening, without it");
        open();
        expectCut();
        panel->hideImmediately();
    }
}

TEST_F(CompanionWindows, TakesTheKeyboardOnlyWhenMadeToAndAsked)
{
    brenlux::test::OtherClientWindow client(probe, QRect(0, 0, 1800, 1000), "client-with-keyboard");
    ASSERT_TRUE(waitUntil([&] { return probe.inputFocus() == client.id; }));

    LeftPanelToastWindow calendar(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 300));
    calendar.setWindowShaping(shaping);
    ASSERT_EQ(calendar.content().load(engine, {fixture()}), std::nullopt);
    CompanionPlacement calendarPlacement(&calendar, panel.get(), CompanionPlacement::Presence::onRequest,
                                         [](const CompanionPlacement::Anchor& anchor) {
                                             return std::optional<QRectF>(QRectF(maxX(anchor.panelFrame) + 8,
                                                                                 maxY(anchor.panelFrame) - 400, 211, 300));
                                         });
    panel->showImmediately();
    brenlux::test::waitUntil([] { return false; }, 200);
    EXPECT_FALSE(probe.isViewable(static_cast<std::uint32_t>(calendar.winId()))) << "on request only";

    calendarPlacement.orderFront();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(static_cast<std::uint32_t>(calendar.winId())); }));
    brenlux::test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(probe.inputFocus(), client.id) << "shown without the keyboard";

    EXPECT_TRUE(calendar.makeKey());
    EXPECT_TRUE(waitUntil([&] { return probe.inputFocus() == calendar.winId(); }));
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &calendar; }));

    panel->hideImmediately();
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(static_cast<std::uint32_t>(calendar.winId())); }))
        << "goes with its panel";
}

} // namespace
