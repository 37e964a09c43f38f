#include "core/Clock.h"
#include "panels/CompanionWindowMover.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/SidePanelController.h"
#include "ui/DesignTokens.h"
#include "panels/ForcedAppearance.h"
#include "ui/Theme.h"
#include "support/KitEngine.h"
#include "ui/WindowAppearance.h"

#include "support/TestEnvironment.h"
#include "fakes/FakeKeySystem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQmlEngine>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

using namespace brenlux;
using namespace std::chrono_literals;

namespace {

TEST(SidePanelFrames, DisplayRule)
{
    struct Case {
        PanelSide side;
        QRectF visible;
        QSizeF size;
        QRectF expected;
    };
    const Case cases[] = {
        {PanelSide::right, {0, 0, 1440, 875}, {317, 675}, {1123, 100, 317, 675}},
        {PanelSide::left, {0, 0, 1440, 875}, {317, 832}, {0, 22, 317, 832}},  // 21.5 rounds away from zero
        {PanelSide::left, {0, 100, 1440, 500}, {317, 832}, {0, 100, 317, 500}}, // shorter than the panel
        {PanelSide::right, {2000, 0, 200, 900}, {317, 675}, {2000, 113, 200, 675}}, // narrower than the panel
        {PanelSide::left, {-1280, 300, 1280, 700}, {317, 675}, {-1280, 313, 317, 675}},
    };
    for (const Case& c : cases) {
        const PanelDisplay display {"d", c.visible, c.visible};
        EXPECT_EQ(SidePanelController::displayFrame(c.side, display, c.size), c.expected) << c.visible.x();
    }
}

TEST(SidePanelFrames, MainDisplayRuleKeepsTheWidthAndUsesTheFullFrameEdge)
{
    const PanelDisplay main {"m", QRectF(0, 0, 200, 900), QRectF(20, 0, 160, 500)};
    EXPECT_EQ(SidePanelController::mainDisplayFrame(PanelSide::left, main, {317, 832}), QRectF(0, 0, 317, 500));
    EXPECT_EQ(SidePanelController::mainDisplayFrame(PanelSide::right, main, {317, 675}), QRectF(-117, 0, 317, 500));
}

namespace {

// Counts the key presses that reach it.
class KeyCounter final : public QQuickItem {
public:
    using QQuickItem::QQuickItem;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

} // namespace

TEST(SidePanel, TakesSearchCommandsBeforeTheFocusedItem)
{
    SidePanel panel(PanelSide::left, true);
    EXPECT_TRUE(panel.property(kAcceptsSearchCommandsProperty).toBool());

    auto* item = new KeyCounter(panel.contentItem());
    item->setFlag(QQuickItem::ItemIsFocusScope);
    item->forceActiveFocus();
    ASSERT_EQ(panel.activeFocusItem(), item);
    int asked = 0;
    panel.setKeyEquivalentHandler([&](const QQuickWindow& window, const QKeyEvent& event) {
        EXPECT_EQ(&window, &panel);
        ++asked;
        return event.key() == Qt::Key_A && event.modifiers() == Qt::ControlModifier;
    });

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int reachesItem;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 1},
        {Qt::Key_B, Qt::ControlModifier, 1},
    };
    for (const auto& c : cases) {
        const int before = item->presses;
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(&panel, &press);
        EXPECT_EQ(item->presses - before, c.reachesItem) << c.key;
    }
    EXPECT_EQ(asked, 3);
}

TEST(SidePanelController, WithoutADisplayTheOpenCompletesWithNothingOnScreen)
{
    test::KitEngine engine;
    PanelPresentation presentation;
    SidePanelController controller(PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize);
    controller.setDisplayPlacement(SidePanelController::DisplayPlacement {[] { return QList<PanelDisplay> {}; },
                                                                          [] { return QPointF(); }});
    int phases = 0;
    controller.addPhaseObserver([&](SidePanelController::Phase) { ++phases; });
    bool completed = false;
    controller.open([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(phases, 0);
    controller.showImmediately();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(controller.displaysChanged({}), PanelDisplayChange::unaffected);

    bool closed = false;
    controller.close([&] { closed = true; });
    EXPECT_TRUE(closed) << "closing a panel that is not on screen completes at once";
    EXPECT_EQ(phases, 0) << "and tells nobody it is closing";
}

TEST(SidePanelController, ThePanelDrawsDarkAndFillsWithTheSurfaceTokenOfItsWindow)
{
    Theme::instance().setSystemAppearance(Appearance::light);
    test::KitEngine engine;
    SidePanelController controller(PanelSide::right, true, nullptr, &engine, QUrl(), SidePanelController::kRightSize);
    ASSERT_NE(controller.contentItem(), nullptr);
    EXPECT_TRUE(WindowAppearance::of(controller.panel())->isDark()) << "while the desktop is light";
    const auto fill = [&] { return controller.contentItem()->property("fillColor").value<QColor>(); };
    EXPECT_EQ(fill(), tokens::color(QStringLiteral("color/surface/base"), Appearance::dark));
    // The fill is the token of the window's appearance, not a colour of its own.
    controller.panel()->setProperty(kWindowAppearanceProperty, QVariant());
    EXPECT_EQ(fill(), tokens::color(QStringLiteral("color/surface/base"), Appearance::light));
    Theme::instance().setSystemAppearance(std::nullopt);
}

TEST(SidePanelController, CloseInterruptedByAnOpenNeverCompletes)
{
    test::KitEngine engine;
    PanelPresentation presentation;
    SidePanelController controller(PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize);
    const PanelDisplay display {"d", QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080)};
    controller.setDisplayPlacement(SidePanelController::DisplayPlacement {[&] { return QList<PanelDisplay> {display}; },
                                                                          [] { return QPointF(10, 10); }});
    std::vector<SidePanelController::Phase> phases;
    controller.addPhaseObserver([&](SidePanelController::Phase p) { phases.push_back(p); });
    int opens = 0;
    int closes = 0;
    controller.showImmediately();
    controller.close([&] { ++closes; });
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return presentation.progress() < 0.9; }));
    controller.open([&] { ++opens; });
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return opens == 1 && presentation.settled(); }, 4000));
    brenlux::test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(phases, (std::vector<SidePanelController::Phase> {SidePanelController::Phase::opened,
                                                                SidePanelController::Phase::closing,
                                                                SidePanelController::Phase::opened}));
    controller.hideImmediately();
    EXPECT_EQ(phases.back(), SidePanelController::Phase::hidden);
    EXPECT_FALSE(controller.hasPendingCompletion());
}

TEST(CompanionWindowMover, ResizesKeepTheTopLeftCornerAndCoalesce)
{
    QWindow window;
    setWindowFrame(&window, QRectF(100, 500, 200, 100)); // top edge at y-up 600
    CompanionWindowMover mover(&window);

    mover.move(QRectF(150, 500, 200, 100)); // origin only: at once
    EXPECT_EQ(windowFrame(&window), QRectF(150, 500, 200, 100));
    EXPECT_FALSE(mover.queued());

    mover.move(QRectF(150, 400, 200, 250));
    mover.move(QRectF(160, 420, 220, 260));
    mover.move(QRectF(170, 300, 240, 400));
    EXPECT_EQ(windowFrame(&window), QRectF(170, 600, 200, 100)) << "top-left at the last frame's, old size";
    EXPECT_TRUE(mover.queued());
    QCoreApplication::processEvents();
    EXPECT_EQ(windowFrame(&window), QRectF(170, 300, 240, 400));
    EXPECT_FALSE(mover.pending());

    mover.move(QRectF(170, 300, 100, 100));
    mover.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(windowFrame(&window).size(), QSizeF(240, 400)) << "the cancelled resize never lands";
    mover.move(QRectF(170, 300, 100, 100));
    EXPECT_TRUE(mover.queued()) << "a new resize schedules a new step";
    QCoreApplication::processEvents();
    EXPECT_EQ(windowFrame(&window), QRectF(170, 300, 100, 100));
}

using test::FakeKeySystem;

struct KeeperFixture {
    test::KitEngine engine;
    PanelPresentation presentation;
    SidePanelController controller {PanelSide::left, true, &presentation, &engine, QUrl(), SidePanelController::kLeftSize};
    FakeKeySystem system;
    ManualClock clock;
    LeftPanelKeyboard keeper {controller, system, clock};
    QWindow library;
    bool current = true;
    int searchFocus = 0;
    QStringList log;

    KeeperFixture()
    {
        library.setTitle(QStringLiteral("Library"));
        system.panels.push_back(controller.panel());
        system.visible.push_back(&library);
        keeper.setIsCurrentOpening([this](const PanelCoordinator::OpeningTicket&) { return current; });
        keeper.setRequestSearchFocus([this] { ++searchFocus; });
        keeper.setLog([this](const QString& text) { log << text; });
    }
    void panelOnScreen() { system.visible.push_back(controller.panel()); }
};

TEST(LeftPanelKeyboard, ShortcutFocusWaitsForThePanelButNotTooLong)
{
    KeeperFixture f;
    f.system.setKey(&f.library);
    f.keeper.armShortcutFocus({PanelSide::left, 1});
    EXPECT_TRUE(f.keeper.hasPendingShortcutFocus()) << "kept while the panel is not visible";
    f.clock.advance(3s);
    f.panelOnScreen();
    f.keeper.applyPendingShortcutFocus();
    EXPECT_EQ(f.system.key, f.controller.panel()) << "a deadline equal to the uptime is still timely";
    EXPECT_EQ(f.log, QStringList {"shortcut took key (prior QWindow \"Library\")"});
    EXPECT_EQ(f.searchFocus, 1);

    KeeperFixture late;
    late.keeper.armShortcutFocus({PanelSide::left, 1});
    late.clock.advance(3001ms);
    late.panelOnScreen();
    late.keeper.applyPendingShortcutFocus();
    EXPECT_EQ(late.log, QStringList {"shortcut focus lapsed"});
    EXPECT_EQ(late.system.key, nullptr);
    EXPECT_FALSE(late.keeper.hasPendingShortcutFocus());
}

TEST(LeftPanelKeyboard, SupersededOpeningsDoNotTakeTheKeyboard)
{
    KeeperFixture f;
    f.keeper.armShortcutFocus({PanelSide::left, 1});
    f.current = false;
    f.panelOnScreen();
    f.keeper.applyPendingShortcutFocus();
    EXPECT_EQ(f.log, QStringList {"shortcut focus superseded"});
    EXPECT_EQ(f.system.key, nullptr);
    EXPECT_EQ(f.searchFocus, 0);
}

TEST(LeftPanelKeyboard, AnotherAppFrontmostIsHandedBackByDeactivating)
{
    KeeperFixture f;
    f.system.frontmost = false;
    f.controller.showImmediately();
    f.panelOnScreen();
    f.keeper.armShortcutFocus({PanelSide::left, 1});
    EXPECT_EQ(f.log.last(), "shortcut took key (prior none)");
    f.controller.close([] {}); // tells `closing`
    EXPECT_EQ(f.log.last(), "panel closing: giving back (holds key true)");
    EXPECT_EQ(f.system.deactivations, 1);
    EXPECT_FALSE(f.keeper.keyboard().tookKey());
}

TEST(LeftPanelKeyboard, ClickAdoptionAndEscape)
{
    KeeperFixture f;
    f.panelOnScreen();
    f.system.setKey(&f.library);
    f.system.setKey(f.controller.panel()); // a click into the panel
    EXPECT_EQ(f.keeper.lastResignedKey(), &f.library);
    EXPECT_EQ(f.log, QStringList {"adopted key from a click (prior QWindow \"Library\")"});
    EXPECT_TRUE(f.keeper.keyboard().tookKey());

    f.keeper.releaseSearchFocus();
    EXPECT_EQ(f.log.last(), "Escape released Search (holds key true)");
    EXPECT_EQ(f.system.key, &f.library);
    EXPECT_GE(f.system.clears, 1);

    KeeperFixture other;
    other.system.frontmost = false;
    other.panelOnScreen();
    other.system.setKey(other.controller.panel());
    EXPECT_EQ(other.log, QStringList {"adopted key from a click (prior none)"});
}

TEST(LeftPanelKeyboard, GiveBackWithoutTheKeyOnlyDropsThePendingFocus)
{
    KeeperFixture f;
    f.keeper.armShortcutFocus({PanelSide::left, 1});
    f.panelOnScreen();
    f.controller.hideImmediately(); // ordered out
    EXPECT_TRUE(f.log.isEmpty());
    EXPECT_FALSE(f.keeper.hasPendingShortcutFocus());
}

TEST(PanelKeyboardHandoff, PriorWindowThatWentAwayIsSkipped)
{
    FakeKeySystem system;
    QWindow panel;
    auto prior = std::make_unique<QWindow>();
    system.visible = {&panel, prior.get()};
    system.setKey(prior.get());
    PanelKeyboardHandoff handoff(&panel, system);
    handoff.takeKey();
    EXPECT_EQ(system.key, &panel);
    EXPECT_EQ(handoff.priorKeyWindow(), prior.get());
    prior.reset();
    system.frontmost = true;
    handoff.returnKey(true);
    EXPECT_EQ(system.deactivations, 0) << "this app is frontmost: the record is only forgotten";
    EXPECT_FALSE(handoff.tookKey());
    EXPECT_EQ(handoff.priorKeyWindow(), nullptr);
}

} // namespace
