#include "RightPanelFixtures.h"

#include "services/updates/UpdateCenter.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelMorph.h"
#include "right_panel/RightPanelToastController.h"
#include "support/AccessibleElements.h"
#include "support/KitEngine.h"

#include <QQuickItem>

#include <algorithm>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using W = SettingsWidget;
using Phase = SidePanelController::Phase;

struct ToastRig : SettingsRig {
    PanelErrorPreviewModel errors;
    bool reduceToast = false;
    QStringList spoken;
    std::unique_ptr<RightPanelToastController> toast;

    ToastRig()
    {
        toast = std::make_unique<RightPanelToastController>(
            model.get(), &errors, [] { return 655.0; }, [this] { return reduceToast; },
            std::make_unique<LeftPanelToastWindow>(), scheduler);
        toast->announcer().post = [this](const QString& text) { spoken << text; };
    }

    QString kind() const { return toast->property("kind").toString(); }
    // What the controller shows after the next turn.
    QString kindNextTurn()
    {
        scheduler.runDue();
        return kind();
    }
};

TEST(RightPanelToast, PlacementAtTheBottomRightOfTheOutline)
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
        // A 675-high window centred in 900: a 443-high outline ends at 228.5, the toast 68 under
        // it, 160.5 rounded up.
        {"16 in from the right edge, 68 under the outline", {1123, 112.5, 317, 675}, 443.0, screen,
         {1158, 161, 266, 100}},
        {"the wanted height without a drawn frame", {1123, 112.5, 317, 675}, std::nullopt, screen,
         {1158, 55, 266, 100}},
        {"never under the usable area", {1123, 0, 317, 900}, 900.0, {0, 40, 1440, 860}, {1158, 40, 266, 100}},
        {"no wider than the usable area", {0, 112.5, 200, 675}, 443.0, {0, 0, 250, 900}, {0, 161, 250, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = CompanionPlacement::toastFrame({c.panel, c.bounds, c.drawn}, 655, PanelSide::right);
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, c.expected);
    }
    EXPECT_FALSE(CompanionPlacement::toastFrame({{0, 0, 317, 675}, QRectF(), std::nullopt}, 655, PanelSide::right));
}

TEST(RightPanelToast, UpdateOfferTexts)
{
    using K = UpdateCardState::Kind;
    struct Case {
        UpdateCardState card;
        const char* title;
        const char* detail;
    };
    const QList<Case> cases {
        {{K::available, "2.0", {}}, "Brenlux 2.0 is available", "Update now, or later from About."},
        {{K::downloading, {}, {}}, "Downloading the update", "Starting…"},
        {{K::downloading, {}, 0.5}, "Downloading the update", "50%"},
        {{K::downloading, {}, 0.999}, "Downloading the update", "99%"},
        {{K::downloading, {}, 0.57}, "Downloading the update", "57%"},
        {{K::installing, {}, {}}, "Installing the update", "Brenlux relaunches when it's done."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        EXPECT_EQ(RightPanelToastController::updateTitle(c.card), QString::fromUtf8(c.title));
        EXPECT_EQ(RightPanelToastController::updateDetail(c.card), QString::fromUtf8(c.detail));
    }
}

TEST(RightPanelToast, UndoThenUpdateThenErrorWhileShown)
{
    ToastRig rig;
    rig.model->removeWidgetWithUndo(W::calendar);
    rig.errors.setRightContent(PanelErrorAlertContent {"Calendar could not be read.", PanelErrorDestination::calendar});
    EXPECT_EQ(rig.kindNextTurn(), "") << "nothing while the panel is not shown";

    rig.toast->panelPhaseChanged(Phase::opened);
    EXPECT_EQ(rig.kindNextTurn(), "undo");
    const LibraryUndoToast& bar = *rig.toast->undoToast();
    EXPECT_TRUE(bar.isShown());
    EXPECT_EQ(bar.message(), "Widget removed");
    EXPECT_EQ(bar.fullMessage(), "Calendar widget removed");
    EXPECT_EQ(bar.undoLabel(), "Undo removing Calendar");

    // The update offer goes before the error, after the undo.
    rig.model->setUpdateCard(UpdateCardState {UpdateCardState::Kind::available, "2.0", {}});
    EXPECT_EQ(rig.kindNextTurn(), "undo");
    rig.toast->undo();
    EXPECT_EQ(rig.kindNextTurn(), "update");
    EXPECT_EQ(rig.model->widgets().size(), 4u) << "Undo brought the calendar back";
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(rig.toast->property("updateTitle").toString(), "Brenlux 2.0 is available");
    EXPECT_TRUE(rig.toast->property("updateOffersChoice").toBool());

    int installs = 0;
    int dismissals = 0;
    rig.model->installUpdate = [&] { ++installs; };
    rig.model->dismissUpdate = [&] {
        ++dismissals;
        rig.model->setUpdateCard(std::nullopt);
    };
    rig.toast->installUpdate();
    rig.model->setUpdateCard(UpdateCardState {UpdateCardState::Kind::downloading, {}, 0.25});
    EXPECT_EQ(rig.kindNextTurn(), "update");
    EXPECT_FALSE(rig.toast->property("updateOffersChoice").toBool());
    EXPECT_DOUBLE_EQ(rig.toast->property("updateProgress").toDouble(), 0.25);
    rig.toast->dismissUpdate();
    rig.toast->dismissUpdate(); // the card is gone: nothing more
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(rig.kindNextTurn(), "error");
    EXPECT_EQ(rig.toast->property("errorDestination").toString(), "calendar");

    rig.toast->panelPhaseChanged(Phase::closing);
    EXPECT_FALSE(rig.toast->state()->isPanelShown());
    EXPECT_TRUE(rig.toast->state()->animatesChanges());
    EXPECT_EQ(rig.kind(), "");
    rig.reduceToast = true;
    rig.toast->panelPhaseChanged(Phase::opened);
    EXPECT_FALSE(rig.toast->state()->animatesChanges()) << "reduce motion: no fade";
}

TEST(RightPanelToast, ErrorUnderALapsingRemovalIsSpokenOnceWhenItShows)
{
    ToastRig rig;
    rig.toast->window()->show(); // the announcements follow what is on screen
    rig.toast->panelPhaseChanged(Phase::opened);
    rig.model->removeWidgetWithUndo(W::music);
    rig.errors.setRightContent(PanelErrorAlertContent {"Music could not be controlled.", std::nullopt});
    EXPECT_EQ(rig.kindNextTurn(), "undo");
    EXPECT_TRUE(rig.spoken.isEmpty()) << "the error waits under the undo";

    rig.scheduler.advance(RightPanelModel::kUndoWindow);
    EXPECT_EQ(rig.kindNextTurn(), "error");
    EXPECT_EQ(rig.spoken, QStringList {"Error: Music could not be controlled."});
    rig.errors.setRightContent(PanelErrorAlertContent {"Music could not be controlled.", std::nullopt});
    rig.model->setLiveMusic(track("Another"));
    rig.scheduler.runDue();
    EXPECT_EQ(rig.spoken.size(), 1) << "the same error is not spoken again";

    rig.errors.setRightContent(std::nullopt);
    rig.scheduler.runDue();
    rig.errors.setRightContent(PanelErrorAlertContent {"Music could not be controlled.", std::nullopt});
    rig.scheduler.runDue();
    EXPECT_EQ(rig.spoken.size(), 2) << "again after it was cleared";
    rig.toast->window()->hide();
}

TEST(RightPanelToast, ViewShowsTheCardOfTheCurrentKindAndCallsBack)
{
    KitEngine engine;
    registerPanelQmlTypes();
    ToastRig rig;
    ASSERT_EQ(rig.toast->window()->content().load(engine, {RightPanelToastController::viewUrl(), {{"toast", rig.toast.get()}}}),
              std::nullopt);
    QQuickItem* root = rig.toast->window()->content().item();
    ASSERT_NE(root, nullptr);
    const auto visible = [&](const char* name) {
        auto* card = root->findChild<QQuickItem*>(QString::fromLatin1(name));
        return card != nullptr && card->isVisible();
    };
    rig.model->setUpdateCard(UpdateCardState {UpdateCardState::Kind::downloading, {}, std::nullopt});
    rig.model->removeWidgetWithUndo(W::activity);
    rig.toast->panelPhaseChanged(Phase::opened);
    rig.scheduler.runDue();
    EXPECT_TRUE(visible("undoCard"));
    EXPECT_FALSE(visible("updateCard"));

    rig.toast->undoToast()->undoPressed();
    rig.scheduler.runDue();
    EXPECT_EQ(rig.model->widgets().size(), 4u);
    EXPECT_FALSE(visible("undoCard"));
    EXPECT_TRUE(visible("updateCard"));
    auto* detail = root->findChild<QQuickItem*>(QStringLiteral("updateDetail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->property("text").toString(), QStringLiteral("Starting…"));
    EXPECT_TRUE(visible("updateProgress")) << "no buttons while downloading";
    EXPECT_FALSE(visible("updateButton"));
}

// A screen reader is given only the card that shows, each of its controls named: never the
// Undo, Update or error controls of the cards that are hidden.
TEST(RightPanelToast, OnlyTheShownCardReachesAssistiveTechnology)
{
    KitEngine engine;
    registerPanelQmlTypes();
    ToastRig rig;
    ASSERT_EQ(rig.toast->window()->content().load(engine, {RightPanelToastController::viewUrl(), {{"toast", rig.toast.get()}}}),
              std::nullopt);
    QWindow* window = rig.toast->window();
    rig.model->removeWidgetWithUndo(W::calendar);
    rig.model->setUpdateCard(UpdateCardState {UpdateCardState::Kind::available, "2.0", {}});
    rig.errors.setRightContent(PanelErrorAlertContent {"Calendar could not be read.", PanelErrorDestination::calendar});
    rig.toast->panelPhaseChanged(Phase::opened);
    ASSERT_EQ(rig.kindNextTurn(), "undo");
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {}) << "undo";
    rig.toast->undo();
    ASSERT_EQ(rig.kindNextTurn(), "update");
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {}) << "update";
    rig.model->dismissUpdate = [&] { rig.model->setUpdateCard(std::nullopt); };
    rig.toast->dismissUpdate();
    ASSERT_EQ(rig.kindNextTurn(), "error");
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {}) << "error";
    rig.errors.setRightContent(std::nullopt);
    ASSERT_EQ(rig.kindNextTurn(), "");
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {}) << "none";
}

// What the toast spoke leaves with it: once no card shows, the toast window names nothing.
TEST(RightPanelToast, TheSpokenRemovalLeavesWithTheToast)
{
    KitEngine engine;
    registerPanelQmlTypes();
    ToastRig rig;
    ASSERT_EQ(rig.toast->window()->content().load(engine,
                                                  {RightPanelToastController::viewUrl(), {{"toast", rig.toast.get()}}}),
              std::nullopt);
    QWindow* window = rig.toast->window();
    rig.model->removeWidgetWithUndo(W::calendar);
    rig.toast->panelPhaseChanged(Phase::opened);
    ASSERT_EQ(rig.kindNextTurn(), "undo");
    const auto names = accessibleNames(window);
    EXPECT_NE(std::find(names.begin(), names.end(), "Calendar widget removed. Undo is available."), names.end())
        << "the removal is spoken while its card shows";

    rig.toast->undo();
    ASSERT_EQ(rig.kindNextTurn(), "");
    EXPECT_EQ(accessibleNames(window), std::vector<std::string> {});
    EXPECT_EQ(accessibilityFaults(window), std::vector<std::string> {});
}

} // namespace
} // namespace brenlux::test
