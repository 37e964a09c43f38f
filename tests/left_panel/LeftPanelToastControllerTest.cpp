#include "LeftPanelTestSupport.h"

#include "left_panel/LaunchErrorReporter.h"
#include "left_panel/LeftPanelToastController.h"
#include "panels/LeftPanelToastWindow.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "io/xdg/DesktopEntryIndex.h"

#include "panels/PanelContent.h"
#include "panels/PanelMorph.h"
#include "ui/UiModule.h"
#include "support/AccessibleElements.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Phase = SidePanelController::Phase;

struct ToastFixture : ModelFixture {
    PanelErrorPreviewModel errors;
    bool reduceMotion = false;
    QStringList spoken;
    std::unique_ptr<LeftPanelToastController> toast;

    ToastFixture()
    {
        toast = std::make_unique<LeftPanelToastController>(
            model.get(), &errors, [] { return 400.0; }, [this] { return reduceMotion; },
            std::make_unique<LeftPanelToastWindow>(), scheduler);
        toast->announcer().post = [this](const QString& text) { spoken << text; };
    }

    QString kind() const { return toast->property("kind").toString(); }
};

TEST(LeftPanelToast, PlacementUnderTheOutline)
{
    struct Case {
        const char* name;
        QRectF panel;
        std::optional<double> drawn;
        QRectF bounds;
        QRectF expected;
    };
    const QRectF screen(0, 0, 1440, 900);
    const QList<Case> cases {
        // A 900-high window with a 400-high outline centred in it: the outline's bottom is 250.
        {"68 points under the outline, 16 in", {8, 0, 300, 900}, std::nullopt, screen, {24, 182, 266, 100}},
        {"the drawn height wins over the wanted one", {8, 0, 300, 900}, 600.0, screen, {24, 82, 266, 100}},
        {"halves round away from zero", {8, 0, 300, 900}, 400.5, screen, {24, 182, 266, 100}},
        {"never under the usable area", {8, 0, 300, 900}, 880.0, {0, 40, 1440, 860}, {24, 40, 266, 100}},
        {"kept inside the usable area sideways", {1300, 0, 300, 900}, std::nullopt, screen, {1174, 182, 266, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = CompanionPlacement::toastFrame({c.panel, c.bounds, c.drawn}, 400, PanelSide::left);
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, c.expected);
    }
    EXPECT_FALSE(CompanionPlacement::toastFrame({{0, 0, 300, 900}, QRectF(), std::nullopt}, 400, PanelSide::left));
}

TEST(LeftPanelToast, CardHitTest)
{
    const QRectF window(100, 100, 266, 100); // y-up: the top edge is at 200
    const PanelNotificationKind undo = PanelNotificationUndo {QUuid::createUuid()};
    const PanelNotificationKind offer = PanelNotificationSessionOffer {};
    const PanelNotificationKind error = PanelNotificationError {};
    struct Case {
        const char* name;
        PanelNotificationKind kind;
        QPointF point;
        bool inside;
    };
    const QList<Case> cases {
        {"the middle of an undo card", undo, {233, 150}, true},
        {"the undo card leaves the bottom 29 points", undo, {233, 125}, false},
        {"an offer card leaves the bottom 16 points", offer, {233, 110}, false},
        {"an offer card is 84 high", offer, {233, 120}, true},
        {"an error card fills the window", error, {233, 105}, true},
        {"a rounded corner lets clicks through", error, {101, 101}, false},
        {"beside the window", offer, {90, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toastCardContains(window, c.kind, c.point), c.inside);
    }
}

TEST(LeftPanelToast, KindPriorityWhileShown)
{
    ToastFixture f;
    f.library->pinned = {pinnedApp("editor", "Editor")};
    f.library->unpin("app:editor");
    f.model->setSessionOffer(LeftPanelSessionOffer {3, 12});
    f.errors.setLeftContent(PanelErrorAlertContent {"Calendar could not be read.", std::nullopt});
    EXPECT_FALSE(f.toast->viewKind()); // the panel is closed: nothing, whatever is pending

    f.toast->panelPhaseChanged(Phase::opened);
    f.scheduler.runDue();
    EXPECT_EQ(f.kind(), "undo");
    f.library->notice = LeftPanelRecentsNotice {QUuid::createUuid(), f.library->clock.now().addSecs(10), "Removed",
                                                "Removed Mail", "Undo removing Mail"};
    EXPECT_EQ(f.toast->property("undoMessage").toString(), "Removed"); // recents first
    f.toast->undo();
    f.library->notice.reset();
    EXPECT_EQ(f.toast->property("undoLabel").toString(), "Undo unpinning app:editor");
    f.toast->undo(); // reaches the pin source
    EXPECT_TRUE(f.library->unpins.isEmpty());
    EXPECT_EQ(f.kind(), "sessionOffer");
    EXPECT_EQ(f.toast->property("sessionOfferCounts").toString(), "3 apps \u00B7 12 tabs");

    int dismissed = 0;
    f.model->dismissSessionOffer = [&] { ++dismissed; };
    f.toast->dismissSessionOffer();
    f.toast->dismissSessionOffer(); // the offer is gone: nothing more
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(f.kind(), "error");

    f.toast->panelPhaseChanged(Phase::closing);
    EXPECT_FALSE(f.toast->state()->isPanelShown());
    EXPECT_EQ(f.kind(), "");
}

TEST(LeftPanelToast, UndoableUnpinCountsDownOnTheLibraryClock)
{
    using namespace std::chrono_literals;
    ToastFixture f;
    f.library->pinned = {pinnedApp("editor", "Editor")};
    f.model->pin(f.library->pinned[0]); // pinned already: no second request
    EXPECT_TRUE(f.library->pinRequests.isEmpty());
    f.library->unpin("app:editor");
    f.toast->panelPhaseChanged(Phase::opened);
    f.scheduler.runDue();
    LibraryUndoToast& bar = *f.toast->undoToast();
    ASSERT_TRUE(bar.isShown());
    EXPECT_DOUBLE_EQ(bar.progress(), 1);
    EXPECT_EQ(bar.fullMessage(), "app:editor unpinned");

    f.library->clock.advance(4500ms);
    f.scheduler.advance(34ms);
    EXPECT_DOUBLE_EQ(bar.progress(), 0.55);
    f.reduceMotion = true;
    f.scheduler.advance(34ms);
    EXPECT_DOUBLE_EQ(bar.progress(), 0.6);

    // "Pin" on the pending row restores it without a second pin.
    f.model->pin(f.library->pinned[0]);
    EXPECT_TRUE(f.library->unpins.isEmpty());
    EXPECT_TRUE(f.library->pinRequests.isEmpty());
    f.scheduler.runDue();
    EXPECT_FALSE(bar.isShown());

    // Unpinned again and left alone: the commit at 10 s takes the toast away.
    f.library->unpin("app:editor");
    f.scheduler.runDue();
    EXPECT_TRUE(bar.isShown());
    f.library->clock.advance(10s);
    f.library->commitDueUnpins();
    f.scheduler.runDue();
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(f.kind(), "");
    EXPECT_TRUE(f.library->pinned.isEmpty());
}

TEST(LeftPanelToast, ViewShowsTheCardOfTheCurrentKind)
{
    QQmlEngine engine;
    ui::prepareEngine(engine);
    registerPanelQmlTypes();
    ToastFixture f;
    // Under reduce motion a change of card is immediate.
    f.reduceMotion = true;
    f.library->pinned = {pinnedApp("editor", "Editor")};
    f.library->unpin("app:editor");
    f.model->setSessionOffer(LeftPanelSessionOffer {3, 12});
    ASSERT_EQ(f.toast->window()->content().load(engine, {LeftPanelToastController::viewUrl(), {{"toast", f.toast.get()}}}),
              std::nullopt);
    QQuickItem* root = f.toast->window()->content().item();
    const auto visible = [&](const char* name) {
        auto* card = root->findChild<QQuickItem*>(QString::fromLatin1(name));
        return card != nullptr && card->isVisible();
    };
    f.toast->panelPhaseChanged(Phase::opened);
    f.scheduler.runDue();
    EXPECT_TRUE(visible("undoCard"));
    EXPECT_FALSE(visible("offerCard"));

    f.toast->undo();
    f.scheduler.runDue();
    EXPECT_FALSE(visible("undoCard"));
    EXPECT_TRUE(visible("offerCard"));
    auto* counts = root->findChild<QQuickItem*>(QStringLiteral("offerCounts"));
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->property("text").toString(), "3 apps \u00B7 12 tabs");
}

// A screen reader is given only the card that shows (once a fade has ended), each of its
// controls named: never the Undo or error controls of the cards that are hidden.
TEST(LeftPanelToast, OnlyTheShownCardReachesAssistiveTechnology)
{
    QQmlEngine engine;
    ui::prepareEngine(engine);
    registerPanelQmlTypes();
    ToastFixture f;
    f.reduceMotion = true;
    f.library->pinned = {pinnedApp("editor", "Editor")};
    f.library->unpin("app:editor");
    f.model->setSessionOffer(LeftPanelSessionOffer {3, 12});
    f.errors.setLeftContent(PanelErrorAlertContent {"Calendar could not be read.", std::nullopt});
    ASSERT_EQ(f.toast->window()->content().load(engine, {LeftPanelToastController::viewUrl(), {{"toast", f.toast.get()}}}),
              std::nullopt);
    QWindow* window = f.toast->window();
    f.toast->panelPhaseChanged(Phase::opened);
    f.scheduler.runDue();
    ASSERT_EQ(f.kind(), "undo");
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {}) << "undo";
    f.toast->undo();
    f.scheduler.runDue();
    ASSERT_EQ(f.kind(), "sessionOffer");
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {}) << "session offer";
    f.toast->dismissSessionOffer();
    f.scheduler.runDue();
    ASSERT_EQ(f.kind(), "error");
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {}) << "error";
}

TEST(LeftPanelToast, AChangeOfCardFadesOutTheOldAndInTheNew)
{
    QQmlEngine engine;
    ui::prepareEngine(engine);
    registerPanelQmlTypes();
    ToastFixture f;
    f.library->pinned = {pinnedApp("editor", "Editor")};
    f.library->unpin("app:editor");
    f.model->setSessionOffer(LeftPanelSessionOffer {3, 12});
    ASSERT_EQ(f.toast->window()->content().load(engine, {LeftPanelToastController::viewUrl(), {{"toast", f.toast.get()}}}),
              std::nullopt);
    QQuickItem* root = f.toast->window()->content().item();
    auto* undoCard = root->findChild<QQuickItem*>(QStringLiteral("undoCard"));
    auto* offerCard = root->findChild<QQuickItem*>(QStringLiteral("offerCard"));
    ASSERT_NE(undoCard, nullptr);
    ASSERT_NE(offerCard, nullptr);
    f.toast->panelPhaseChanged(Phase::opened);
    f.scheduler.runDue();
    ASSERT_TRUE(f.toast->state()->animatesChanges());
    ASSERT_TRUE(waitUntil([&] { return undoCard->opacity() == 1.0; }));

    f.toast->undo();
    f.scheduler.runDue();
    ASSERT_EQ(f.kind(), "sessionOffer");
    EXPECT_TRUE(undoCard->isVisible()) << "the old card fades out";
    EXPECT_GT(undoCard->opacity(), 0.0);
    EXPECT_LT(offerCard->opacity(), 1.0) << "the new card fades in";
    EXPECT_TRUE(waitUntil([&] { return !undoCard->isVisible() && offerCard->opacity() == 1.0; }));
    EXPECT_TRUE(offerCard->isVisible());
}

TEST(LeftPanelToast, ShownFlagFollowsPhasesAndReduceMotion)
{
    ToastFixture f;
    f.toast->panelPhaseChanged(Phase::opened);
    EXPECT_TRUE(f.toast->state()->isPanelShown());
    EXPECT_TRUE(f.toast->state()->animatesChanges());
    f.reduceMotion = true;
    f.toast->panelPhaseChanged(Phase::hidden);
    EXPECT_FALSE(f.toast->state()->isPanelShown());
    EXPECT_FALSE(f.toast->state()->animatesChanges());
}

} // namespace
} // namespace brenlux::test

namespace brenlux::test {
namespace {

TEST(LaunchErrorReporter, AFailedLaunchIsShownUntilAGoodOne)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("missing.desktop", "[Desktop Entry]\nType=Application\nName=Missing Tool\nExec=brenlux-no-such-program %U\n");
    write("good.desktop", "[Desktop Entry]\nType=Application\nName=Good\nExec=true\n");
    DesktopEntryIndex index({dir.path()});
    auto launcher = std::make_shared<DesktopEntryAppLauncher>(index);
    PanelErrorPreviewModel errors;
    LaunchErrorReporter reporter(&errors);
    launcher->launchOutcome = [&](const QString&, const QString& name, const std::optional<QString>& failure) {
        reporter.outcome(name, failure);
    };
    PinnedAppOpener opener([](const QString&) { return RunningAppInstancePtr(); }, launcher);

    opener.open("missing");
    ASSERT_TRUE(errors.leftContent());
    EXPECT_EQ(errors.leftContent()->message, "Missing Tool could not be opened.");
    EXPECT_FALSE(errors.leftContent()->destination); // no link

    opener.open("good");
    EXPECT_FALSE(errors.leftContent());

    // A good launch leaves another error alone.
    errors.setLeftContent(PanelErrorAlertContent {"Calendar could not be read.", PanelErrorDestination::calendar});
    opener.open("good");
    EXPECT_TRUE(errors.leftContent());
}

} // namespace
} // namespace brenlux::test
