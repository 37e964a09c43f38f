#include "panels/PanelAppearance.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelDisplay.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"

#include "core/Clock.h"
#include "platform/x11/X11KeyWindowSystem.h"
#include "platform/x11/X11WindowShaper.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "support/KitEngine.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace brenlux;
using Phase = PanelCoordinator::Phase;
using brenlux::test::waitUntil;

namespace {

class SidePanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(probe.isConnected());
        left = std::make_unique<SidePanelController>(PanelSide::left, true, &leftPresentation, &engine, sampleContent(),
                                                     SidePanelController::kLeftSize);
        right = std::make_unique<SidePanelController>(PanelSide::right, true, &rightPresentation, &engine, QUrl(),
                                                      SidePanelController::kRightSize);
        const auto shaping = std::make_shared<X11WindowShaper>();
        left->setWindowShaping(shaping);
        right->setWindowShaping(shaping);
        coordinator = std::make_unique<PanelCoordinator>(left.get(), right.get(), nullptr, [this] { return reduceMotion; });
        left->addOrderOutObserver([this] { ++leftOrderOuts; });
    }

    static QUrl sampleContent()
    {
        return QUrl::fromLocalFile(brenlux::test::sourceDir() + QStringLiteral("/tests/panels/fixtures/SampleContent.qml"));
    }

    std::uint32_t leftWindow() const { return static_cast<std::uint32_t>(left->panel()->winId()); }
    std::uint32_t rightWindow() const { return static_cast<std::uint32_t>(right->panel()->winId()); }

    bool waitForPhase(PanelSide side, Phase phase, int ms = 4000)
    {
        return waitUntil([&] { return coordinator->phase(side) == phase; }, ms);
    }

    // Shows an ordinary window of this application titled "Library" and makes it active.
    void activateLibrary(QQuickWindow& library)
    {
        library.setTitle(QStringLiteral("Library"));
        library.resize(500, 400);
        library.show();
        library.requestActivate();
        ASSERT_TRUE(waitUntil(
            [&] { return QGuiApplication::focusWindow() == &library && probe.activeWindow() == library.winId(); }));
    }

    QRect expectedFrame(PanelSide side, QSizeF size) const
    {
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        const int w = static_cast<int>(size.width());
        const int h = std::min(avail.height(), static_cast<int>(size.height()));
        const int x = side == PanelSide::left ? avail.x() : avail.x() + avail.width() - w;
        return {x, avail.y() + (avail.height() - h) / 2, w, h};
    }

    brenlux::test::X11Probe probe {brenlux::test::x11Session().display()};
    brenlux::test::KitEngine engine;
    PanelPresentation leftPresentation;
    PanelPresentation rightPresentation;
    std::unique_ptr<SidePanelController> left;
    std::unique_ptr<SidePanelController> right;
    std::unique_ptr<PanelCoordinator> coordinator;
    bool reduceMotion = false;
    int leftOrderOuts = 0;
};

TEST_F(SidePanels, LeftPanelOpensAtTheLeftEdgeMorphsToItsEndAndCloses)
{
    ASSERT_TRUE(left->contentItem() != nullptr) << "the sample content loads";
    std::vector<double> progressSeen;
    left->addRenderObserver([&](const PanelRenderState& state) { progressSeen.push_back(state.progress); });

    ASSERT_TRUE(coordinator->open(PanelSide::left));
    EXPECT_TRUE(left->panel()->isVisible()) << "ordered in within the call";
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(leftWindow()); }));
    EXPECT_EQ(probe.rootGeometry(leftWindow()), expectedFrame(PanelSide::left, SidePanelController::kLeftSize));

    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::shown));
    ASSERT_TRUE(waitUntil([&] { return leftPresentation.settled(); }));
    EXPECT_EQ(leftPresentation.progress(), 1.0);
    ASSERT_GT(progressSeen.size(), 10u) << "the morph was drawn frame by frame";
    EXPECT_LT(progressSeen.front(), 0.1);
    const auto latest = leftPresentation.renderObserver()->latest();
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->frame, left->windowFrame()) << "the surface reports its frame in y-up points";

    // Pointer events reach the panel only inside the drawn silhouette.
    const QRegion shape = probe.inputShape(leftWindow());
    EXPECT_TRUE(shape.contains(QPoint(150, 416)));
    EXPECT_FALSE(shape.contains(QPoint(314, 3))) << "the far corner is rounded away";
    EXPECT_FALSE(shape.contains(QPoint(40, 8))) << "the flare's hollow lets clicks through";
    EXPECT_EQ(probe.boundingShape(leftWindow()), shape)
        << "without a compositor the window itself takes the silhouette's shape";
    const QRectF frame = left->windowFrame();
    EXPECT_TRUE(left->shapeContains(frame.center()));
    EXPECT_FALSE(left->shapeContains(QPointF(frame.right() - 2, frame.bottom() - 2)));

    coordinator->close(PanelSide::left);
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::hidden));
    EXPECT_FALSE(left->panel()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(leftWindow()); }));
    EXPECT_EQ(leftOrderOuts, 1);
    EXPECT_EQ(leftPresentation.progress(), 0.0);
}

TEST_F(SidePanels, RightPanelOpensAtTheRightEdge)
{
    ASSERT_TRUE(coordinator->open(PanelSide::right));
    ASSERT_TRUE(waitForPhase(PanelSide::right, Phase::shown));
    EXPECT_EQ(probe.rootGeometry(rightWindow()), expectedFrame(PanelSide::right, SidePanelController::kRightSize));
    const QRegion shape = probe.inputShape(rightWindow());
    EXPECT_TRUE(shape.contains(QPoint(310, 337))) << "the right silhouette grows from the right edge";
    coordinator->close(PanelSide::right);
    ASSERT_TRUE(waitForPhase(PanelSide::right, Phase::hidden));
}

TEST_F(SidePanels, ReopeningWhileClosingTurnsTheMorphAround)
{
    ASSERT_TRUE(coordinator->open(PanelSide::left));
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::shown));
    ASSERT_TRUE(waitUntil([&] { return leftPresentation.settled(); }));
    coordinator->close(PanelSide::left);
    ASSERT_TRUE(waitUntil([&] { return leftPresentation.progress() < 0.8; }));
    EXPECT_EQ(coordinator->phase(PanelSide::left), Phase::hiding);
    const auto ticket = coordinator->open(PanelSide::left);
    ASSERT_TRUE(ticket);
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::shown));
    ASSERT_TRUE(waitUntil([&] { return leftPresentation.settled(); }));
    EXPECT_EQ(leftPresentation.progress(), 1.0);
    EXPECT_EQ(leftOrderOuts, 0) << "the window never left the screen";
    EXPECT_TRUE(probe.isViewable(leftWindow()));
    EXPECT_TRUE(coordinator->isCurrent(*ticket));
    coordinator->close(PanelSide::left);
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::hidden));
}

TEST_F(SidePanels, ReduceMotionShowsAndHidesAtOnce)
{
    reduceMotion = true;
    // The left panel with content, the right one with its bare surface; each shown twice, the
    // second time after its surface drew it closed.
    for (const PanelSide side : {PanelSide::left, PanelSide::left, PanelSide::right, PanelSide::right}) {
        SCOPED_TRACE(side == PanelSide::left ? "left" : "right");
        SidePanelController& panel = side == PanelSide::left ? *left : *right;
        PanelPresentation& presentation = side == PanelSide::left ? leftPresentation : rightPresentation;
        const std::uint32_t window = static_cast<std::uint32_t>(panel.panel()->winId());
        ASSERT_TRUE(coordinator->open(side));
        EXPECT_EQ(coordinator->phase(side), Phase::shown);
        EXPECT_EQ(presentation.progress(), 1.0);
        ASSERT_TRUE(waitUntil([&] { return probe.isViewable(window); }));
        // The surface reports the full panel it draws where it is, and the pointer test uses it.
        const bool reported = waitUntil([&] {
            const auto& latest = presentation.renderObserver()->latest();
            return latest && latest->progress == 1.0 && latest->frame == panel.windowFrame();
        }, 3000);
        const auto& latest = presentation.renderObserver()->latest();
        EXPECT_TRUE(reported) << "last reported progress " << (latest ? latest->progress : -1.0) << " frame y "
                              << (latest ? latest->frame.y() : -1.0) << " window y " << panel.windowFrame().y();
        EXPECT_TRUE(panel.shapeContains(panel.windowFrame().center()));
        coordinator->close(side);
        EXPECT_EQ(coordinator->phase(side), Phase::hidden);
        EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(window); }));
    }
}

TEST_F(SidePanels, OpensOnTheDisplayWithThePointerAndLeavesWithIt)
{
    // Two displays side by side over the test screen; the pointer is on the second one.
    const QRectF screen = currentDisplays().constFirst().frame;
    const double half = screen.width() / 2;
    QList<PanelDisplay> displays {
        {"A", QRectF(0, 0, half, screen.height()), QRectF(0, 0, half, screen.height())},
        {"B", QRectF(half, 0, half, screen.height()), QRectF(half, 0, half, screen.height() - 40)},
    };
    QPointF pointer(half + 300, 500);
    left->setDisplayPlacement(SidePanelController::DisplayPlacement {[&] { return displays; }, [&] { return pointer; }});
    std::vector<bool> suspendedHides;
    left->addPhaseObserver([&](SidePanelController::Phase phase) {
        if (phase == SidePanelController::Phase::hidden) {
            suspendedHides.push_back(left->hiddenBySuspension());
        }
    });

    ASSERT_TRUE(coordinator->open(PanelSide::left));
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::shown));
    EXPECT_EQ(left->placedDisplay()->id, "B");
    const QRect info = probe.rootGeometry(leftWindow());
    EXPECT_EQ(info.x(), static_cast<int>(half));
    EXPECT_EQ(info.size(), QSize(317, 832));

    // The pointer moving to the other display does not move an open panel.
    pointer = QPointF(100, 100);
    EXPECT_FALSE(coordinator->open(PanelSide::left));
    EXPECT_EQ(left->windowFrame().x(), half);

    // Display B shrinks: the panel is re-placed on it; then B goes away: the panel is suspended.
    PanelDisplayChangeHandler handler;
    handler.add(PanelSide::left, left.get());
    handler.add(PanelSide::right, right.get());
    handler.setSuspend([&](PanelDisplayChangeHandler::Slot slot) { coordinator->suspendPanel(std::get<PanelSide>(slot)); });
    int placements = 0;
    left->addPlacementObserver([&] { ++placements; });
    displays[1].visibleFrame = QRectF(half, 100, half, 700);
    handler.displaysChanged(displays);
    EXPECT_EQ(handler.log().back().second, PanelDisplayChange::unaffected) << "the hidden right panel";
    EXPECT_EQ(handler.log().front().second, PanelDisplayChange::replaced);
    EXPECT_EQ(placements, 1);
    EXPECT_EQ(left->windowFrame(), QRectF(half, 100, 317, 700));
    ASSERT_TRUE(waitUntil([&] { return probe.rootGeometry(leftWindow()).height() == 700; }));

    displays.removeLast();
    handler.displaysChanged(displays);
    EXPECT_EQ(handler.log()[2].second, PanelDisplayChange::removed);
    EXPECT_EQ(coordinator->phase(PanelSide::left), Phase::hidden);
    EXPECT_EQ(suspendedHides, (std::vector<bool> {true}));
    EXPECT_FALSE(left->placedDisplay());
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(leftWindow()); }));
}

TEST_F(SidePanels, ShortcutFocusGoesBackToTheOtherApplication)
{
    brenlux::test::OtherClientWindow other(probe, QRect(600, 200, 400, 300), "other-app-window");
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == other.id && probe.inputFocus() == other.id; }))
        << "the window manager activates the new window";

    X11KeyWindowSystem system;
    LeftPanelKeyboard keeper(*left, system, SystemClock::shared());
    keeper.setIsCurrentOpening([this](const PanelCoordinator::OpeningTicket& t) { return coordinator->isCurrent(t); });
    int searchFocusRequests = 0;
    keeper.setRequestSearchFocus([&] { ++searchFocusRequests; });
    QStringList log;
    keeper.setLog([&](const QString& text) { log << text; });

    const auto ticket = coordinator->open(PanelSide::left);
    ASSERT_TRUE(ticket);
    keeper.armShortcutFocus(*ticket);
    EXPECT_EQ(log, QStringList {"shortcut took key (prior none)"});
    EXPECT_EQ(searchFocusRequests, 1);
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == left->panel(); }));
    EXPECT_EQ(probe.inputFocus(), leftWindow());

    coordinator->close(PanelSide::left);
    EXPECT_EQ(log.last(), "panel closing: giving back (holds key true)");
    ASSERT_TRUE(waitUntil([&] { return probe.inputFocus() == other.id; })) << "the other application has the keyboard again";
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::hidden));
    EXPECT_FALSE(keeper.keyboard().tookKey());
}

TEST_F(SidePanels, ShortcutFocusGoesBackToThisApplicationsWindow)
{
    QQuickWindow library;
    ASSERT_NO_FATAL_FAILURE(activateLibrary(library));

    X11KeyWindowSystem system;
    LeftPanelKeyboard keeper(*left, system, SystemClock::shared());
    keeper.setIsCurrentOpening([this](const PanelCoordinator::OpeningTicket& t) { return coordinator->isCurrent(t); });
    QStringList log;
    keeper.setLog([&](const QString& text) { log << text; });

    keeper.armShortcutFocus(*coordinator->open(PanelSide::left));
    EXPECT_EQ(log, QStringList {"shortcut took key (prior QQuickWindow \"Library\")"});
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == left->panel(); }));

    coordinator->close(PanelSide::left);
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &library; }));
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::hidden));
}

TEST_F(SidePanels, ClickIntoTheSearchFieldTakesTheKeyAndEscapeGivesItBack)
{
    auto* field = left->contentItem()->findChild<QQuickItem*>(QStringLiteral("searchField"));
    ASSERT_TRUE(field);
    auto* input = field->findChild<QQuickItem*>(QStringLiteral("searchInput"));
    ASSERT_TRUE(input);
    auto clickAt = [](QPointF global) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(qRound(global.x())),
                                  QString::number(qRound(global.y())), QStringLiteral("click"), QStringLiteral("1")})
            == 0;
    };
    // The keyboard is with this application's library window, or with another application.
    for (const bool otherApp : {false, true}) {
        SCOPED_TRACE(otherApp ? "another application" : "this application");
        QQuickWindow library;
        std::optional<brenlux::test::OtherClientWindow> other;
        if (otherApp) {
            other.emplace(probe, QRect(600, 200, 400, 300), "other-app-window");
            ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == other->id && probe.inputFocus() == other->id; }));
        } else {
            ASSERT_NO_FATAL_FAILURE(activateLibrary(library));
        }
        auto keyIsBack = [&] {
            return otherApp ? probe.inputFocus() == other->id : QGuiApplication::focusWindow() == &library;
        };

        X11KeyWindowSystem system;
        LeftPanelKeyboard keeper(*left, system, SystemClock::shared());
        QStringList log;
        keeper.setLog([&](const QString& text) { log << text; });
        // The panel view's Escape goes to the keeper, as the left panel model's release does.
        const QMetaObject& keeperType = *keeper.metaObject();
        QObject::connect(field, field->metaObject()->method(field->metaObject()->indexOfSignal("escapeRequested()")),
                         &keeper, keeperType.method(keeperType.indexOfMethod("releaseSearchFocus()")));
        QMetaObject::invokeMethod(input, "clear");
        ASSERT_TRUE(coordinator->open(PanelSide::left));
        ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::shown));
        ASSERT_TRUE(waitUntil([&] { return leftPresentation.settled(); }));

        // A click on a row needs no keyboard.
        ASSERT_TRUE(clickAt(field->mapToGlobal(QPointF(field->width() / 2, field->height() + 80))));
        waitUntil([] { return false; }, 300);
        EXPECT_TRUE(keyIsBack());
        EXPECT_TRUE(log.isEmpty());

        // A click into the search field does: the panel takes it and typing lands in the field.
        ASSERT_TRUE(clickAt(input->mapToGlobal(QPointF(input->width() / 2, input->height() / 2))));
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == left->panel(); }));
        EXPECT_EQ(log.join(QLatin1Char('|')).toStdString(),
                  otherApp ? "adopted key from a click (prior none)"
                           : "adopted key from a click (prior QQuickWindow \"Library\")");
        EXPECT_EQ(probe.inputFocus(), leftWindow());
        ASSERT_TRUE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("term")}) == 0);
        EXPECT_TRUE(waitUntil([&] { return input->property("text").toString() == QStringLiteral("term"); }))
            << input->property("text").toString().toStdString();

        ASSERT_TRUE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}) == 0);
        ASSERT_TRUE(waitUntil(keyIsBack, 3000)) << log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log.last(), "Escape released Search (holds key true)");
        EXPECT_FALSE(keeper.keyboard().tookKey());
        EXPECT_FALSE(input->hasActiveFocus());
        coordinator->close(PanelSide::left);
        ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::hidden));
    }
}

TEST_F(SidePanels, SurfaceFillIsDrawnAtTheSharedOpacity)
{
    ASSERT_TRUE(coordinator->open(PanelSide::left));
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::shown));
    ASSERT_TRUE(waitUntil([&] { return leftPresentation.settled(); }));
    // Inside the silhouette, in the padding beside the content.
    const QPoint fill(8, left->panel()->height() / 2);
    auto alphaAt = [&] { return left->panel()->grabWindow().pixelColor(fill).alphaF(); };
    EXPECT_NEAR(alphaAt(), 1.0, 1.0 / 255);
    PanelAppearance::shared().setSurfaceOpacity(0.825); // what a transparency of 0.5 asks for
    const double translucent = alphaAt();
    PanelAppearance::shared().setSurfaceOpacity(1.0);
    EXPECT_NEAR(translucent, 0.825, 1.0 / 255);
    EXPECT_NEAR(alphaAt(), 1.0, 1.0 / 255);
    coordinator->close(PanelSide::left);
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::hidden));
}

// Each side with its surface drawn short (an empty panel), at a few rows' height and at the
// window's full height, over a white window of another client: just outside the drawn outline
// the screen shows that window and the pointer belongs to it.
TEST_F(SidePanels, WindowIsShapedToTheDrawnSurface)
{
    const QUrl content = QUrl::fromLocalFile(brenlux::test::sourceDir()
                                             + QStringLiteral("/tests/panels/fixtures/DrawnHeightContent.qml"));
    constexpr std::uint32_t white = 0xffffff;
    struct Case {
        PanelSide side;
        double drawnHeight; // 0: the window's full height
    };
    const Case cases[] = {
        {PanelSide::left, 240}, {PanelSide::left, 480}, {PanelSide::left, 0},
        {PanelSide::right, 240}, {PanelSide::right, 480}, {PanelSide::right, 0},
    };
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        SidePanelController& controller = c.side == PanelSide::left ? *left : *right;
        const PanelPresentation& presentation = c.side == PanelSide::left ? leftPresentation : rightPresentation;
        const QString name = QStringLiteral("%1 side, drawn height %2")
                                 .arg(c.side == PanelSide::left ? QStringLiteral("left") : QStringLiteral("right"))
                                 .arg(c.drawnHeight);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(controller.setContent(content).has_value());
        controller.contentItem()->setProperty("side", c.side == PanelSide::left ? 0 : 1);
        if (c.drawnHeight > 0) {
            controller.contentItem()->setProperty("drawnHeight", c.drawnHeight);
        }
        const QRect frame = expectedFrame(c.side, controller.size());
        brenlux::test::OtherClientWindow below(probe, frame.adjusted(-40, -40, 40, 40), "white-window-below",
                                               brenlux::test::OtherClientWindow::Kind::overrideRedirect, white);
        ASSERT_TRUE(coordinator->open(c.side));
        ASSERT_TRUE(waitForPhase(c.side, Phase::shown));
        ASSERT_TRUE(waitUntil([&] { return presentation.settled(); }));
        waitUntil([] { return false; }, 300); // let the last frames reach the screen

        const int drawn = c.drawnHeight > 0 ? static_cast<int>(c.drawnHeight) : frame.height();
        const int top = frame.y() + (frame.height() - drawn) / 2;
        const int bottom = top + drawn;
        // x measured from the screen edge, into the panel.
        auto at = [&](int fromEdge, int y) {
            return QPoint(c.side == PanelSide::left ? frame.x() + fromEdge : frame.x() + frame.width() - 1 - fromEdge, y);
        };
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        screen.copy(frame.adjusted(-20, -20, 20, 20))
            .save(folder + QStringLiteral("/panel-shape-%1-%2.png")
                               .arg(c.side == PanelSide::left ? QStringLiteral("left") : QStringLiteral("right"))
                               .arg(c.drawnHeight));
        auto movePointer = [](QPoint point) {
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
        };
        const std::uint32_t panelWindow = static_cast<std::uint32_t>(controller.panel()->winId());
        std::vector<QPoint> outside {at(40, top + 8), at(frame.width() - 3, top + 50), at(40, bottom - 9),
                                     at(frame.width() - 3, bottom - 51)};
        if (top - frame.y() >= 4) {
            outside.push_back(at(150, top - 3));
            outside.push_back(at(150, bottom + 2));
            outside.push_back(at(10, frame.y() + 2));
        }
        for (const QPoint& point : outside) {
            SCOPED_TRACE(QStringLiteral("outside at %1,%2").arg(point.x()).arg(point.y()).toStdString());
            EXPECT_EQ(screen.pixel(point) & 0xffffff, white) << "the window below shows";
            movePointer(point);
            EXPECT_TRUE(waitUntil([&] { return probe.windowUnderPointer() == below.id; }, 1000))
                << "the pointer is over the window below";
        }
        const QPoint inside = at(150, (top + bottom) / 2);
        EXPECT_NE(screen.pixel(inside) & 0xffffff, white) << "the panel is drawn";
        movePointer(inside);
        EXPECT_TRUE(waitUntil([&] { return probe.windowUnderPointer() == panelWindow; }, 1000));

        coordinator->close(c.side);
        ASSERT_TRUE(waitForPhase(c.side, Phase::hidden));
    }
}

TEST_F(SidePanels, ScreenshotOfAnOpenPanel)
{
    // A desktop colour, so that the dark panels stand out in the picture.
    xcb_connection_t* c = probe.connection();
    const std::uint32_t desktop = 0x3d6a8c;
    xcb_change_window_attributes(c, probe.root(), XCB_CW_BACK_PIXEL, &desktop);
    xcb_clear_area(c, 0, probe.root(), 0, 0, 0, 0);
    xcb_flush(c);

    ASSERT_TRUE(coordinator->open(PanelSide::left));
    ASSERT_TRUE(coordinator->open(PanelSide::right));
    ASSERT_TRUE(waitForPhase(PanelSide::left, Phase::shown));
    ASSERT_TRUE(waitForPhase(PanelSide::right, Phase::shown));
    ASSERT_TRUE(waitUntil([&] { return leftPresentation.settled() && rightPresentation.settled(); }));
    waitUntil([] { return false; }, 300); // let the last frames reach the screen

    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_FALSE(shot.isNull());
    const QImage image = shot.toImage();
    const QRect frame = expectedFrame(PanelSide::left, SidePanelController::kLeftSize);
    const QColor inside = image.pixelColor(frame.x() + 150, frame.y() + 400);
    EXPECT_NE(inside, image.pixelColor(frame.x() + 150, frame.y() - 20)) << "the panel is drawn over the desktop";

    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/side-panels-open.png")));
}

} // namespace
