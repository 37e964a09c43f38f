#include "app/LeftPanelWiring.h"
#include "app/PanelGuards.h"
#include "app/WindowCoordinator.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelTestSupport.h"
#include "left_panel/LeftPanelToastController.h"
#include "left_panel/LeftPanelQuickSwitch.h"
#include "panels/CompanionWindowMover.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelHotKeyRegistering.h"
#include "panels/PanelShortcutController.h"
#include "panels/ScreenEdgeAutoCloser.h"
#include "panels/SidePanelController.h"
#include "preferences/SettingsModel.h"
#include "support/KitEngine.h"
#include "panels/PanelErrors.h"
#include "RecordingPresenter.h"

#include <QQmlEngine>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace brenlux;

class RecordingRegistrar final : public PanelHotKeyRegistering {
public:
    std::map<std::uint32_t, std::uint32_t> held; // id -> key code
    std::int32_t registerHotKey(std::uint32_t keyCode, std::uint32_t, std::uint32_t id) override
    {
        held[id] = keyCode;
        return 0;
    }
    void unregisterHotKey(std::uint32_t id) override { held.erase(id); }
};

TEST(LeftPanelWiring, QuickSwitchHotKeyFollowsTheSetting)
{
    RecordingRegistrar registrar;
    PanelShortcutController shortcuts(registrar, [] { return SystemShortcuts::Reading {}; });
    shortcuts.registerAll();
    SettingsModel settings;
    ShortcutSettings value = settings.shortcuts();
    value.quickSwitch = false;
    settings.setShortcuts(value);

    LeftPanelWiring wiring;
    wiring.makeModel();
    wiring.wireQuickSwitch(shortcuts, nullptr, settings);
    EXPECT_EQ(shortcuts.extraCombos().count(HotKeyId::quickSwitch), 0u);

    value.quickSwitch = true;
    settings.setShortcuts(value);
    ASSERT_EQ(shortcuts.extraCombos().count(HotKeyId::quickSwitch), 1u);
    EXPECT_EQ(shortcuts.extraCombos().at(HotKeyId::quickSwitch), LeftPanelQuickSwitch::combo());
    EXPECT_EQ(registrar.held[HotKeyId::quickSwitch], 48u);

    // A press is one step of the switch.
    AppListItem row;
    row.id = "running.1";
    row.name = "Editor";
    row.isRunningInstance = true;
    wiring.model()->updateDiscoveredApps({row});
    ASSERT_TRUE(registrar.onPress);
    registrar.onPress(HotKeyId::quickSwitch);
    EXPECT_EQ(wiring.model()->selectedRowID(), "running.1");
    EXPECT_TRUE(wiring.quickSwitch()->isActive());
    wiring.quickSwitch()->end();

    value.quickSwitch = false;
    settings.setShortcuts(value);
    EXPECT_EQ(shortcuts.extraCombos().count(HotKeyId::quickSwitch), 0u);
    EXPECT_EQ(registrar.held.count(HotKeyId::quickSwitch), 0u);
}

TEST(LeftPanelWiring, OpeningSectionFollowsTheDefaultSection)
{
    SettingsModel settings;
    LeftPanelWiring wiring;
    wiring.makeModel();
    wiring.followSettings(settings);
    GeneralSettings general = settings.general();
    general.defaultSection = DefaultPanelSection::recents;
    settings.setGeneral(general);
    EXPECT_EQ(wiring.model()->openingSection, LeftPanelSection::recents);
    EXPECT_EQ(wiring.model()->section(), LeftPanelSection::recents); // away: at once

    wiring.model()->panelWillOpen();
    general.defaultSection = DefaultPanelSection::pinned;
    settings.setGeneral(general);
    EXPECT_EQ(wiring.model()->section(), LeftPanelSection::recents); // shown: at the next opening

    wiring.applyAnimationSpeed(1.0);
    EXPECT_DOUBLE_EQ(wiring.model()->layoutAnimationResponse, 0.35 * 0.55);
}

TEST(LeftPanelWiring, AnErrorsLinkSelectsItsSettingsPageAndOpensTheSettingsWindow)
{
    SettingsModel settings;
    test::RecordingPresenter presenter;
    WindowCoordinator windows(presenter, nullptr);
    LeftPanelWiring wiring;
    wiring.makeModel();
    wiring.wireWindows(windows, settings);
    PanelErrorPreviewModel& errors = *wiring.errors();

    errors.setLeftContent(PanelErrorAlertContent {"Missing Tool could not be opened.", std::nullopt});
    errors.activateLeft();
    EXPECT_TRUE(presenter.calls.isEmpty()) << "an error without a link opens nothing";

    errors.setLeftContent(PanelErrorAlertContent {"Calendar could not be read.", PanelErrorDestination::calendar});
    errors.activateLeft();
    EXPECT_EQ(settings.selectedPage(), SettingsPage::calendar);
    EXPECT_EQ(presenter.calls, QStringList {"show settings"});

    errors.setRightContent(PanelErrorAlertContent {"Claude Code was not found.", PanelErrorDestination::claudeCodeNotFound});
    errors.activateRight();
    EXPECT_EQ(settings.selectedPage(), SettingsPage::aiUsage);
    EXPECT_TRUE(settings.showsClaudeCode());
    EXPECT_EQ(presenter.calls, (QStringList {"show settings", "focus settings"})) << "the open window comes forward";
}

// The two side panels and the trackers the guards read.
struct GuardedPanels : ::testing::Test {
    brenlux::test::KitEngine engine;
    SidePanelController left {PanelSide::left, true, nullptr, &engine, QUrl(), SidePanelController::kLeftSize};
    SidePanelController right {PanelSide::right, true, nullptr, &engine, QUrl(), SidePanelController::kRightSize};
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;

    static std::unique_ptr<LeftPanelModel> emptyModel()
    {
        return std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, nullptr,
                                                nullptr, nullptr);
    }
};

TEST_F(GuardedPanels, LeftSpanAndProtectionComeFromTheModel)
{
    PanelGuards guards(&left, &right, &menus, &keyboard);
    auto model = emptyModel();
    guards.setLeftPanelModel(model.get());

    const QRectF frame(0, 0, 1440, 900);
    auto span = guards.panelSpan(PanelSide::left, frame);
    ASSERT_TRUE(span);
    EXPECT_DOUBLE_EQ(span->lower, 450 - 443 / 2.0); // no apps: 443
    AppListItem row;
    row.id = "running.1";
    row.isRunningInstance = true;
    model->updateDiscoveredApps({row});
    span = guards.panelSpan(PanelSide::left, frame);
    EXPECT_DOUBLE_EQ(span->upper - span->lower, 618);

    EXPECT_EQ(guards.protection(PanelSide::left).kind, ScreenEdgeProtection::Kind::none);
    model->setCreation(LeftPanelWorkspaceDraft {"New Workspace", {}, {}, {LeftPanelCreationStep::start}});
    EXPECT_EQ(guards.protection(PanelSide::left).reason, "workspace creation is in progress");

    model.reset();
    EXPECT_FALSE(guards.panelSpan(PanelSide::left, frame));
}

TEST_F(GuardedPanels, LeftProtectionReasonsInTheirOrder)
{
    struct Case {
        const char* name;
        bool buttonHeld;
        bool creating;
        ScreenEdgeProtection::Kind kind;
        QString reason;
    };
    const QList<Case> cases {
        {"nothing keeps the panel", false, false, ScreenEdgeProtection::Kind::none, {}},
        {"a draft of a workspace", false, true, ScreenEdgeProtection::Kind::isProtected,
         "workspace creation is in progress"},
        {"a held button before the draft", true, true, ScreenEdgeProtection::Kind::isProtected, "a mouse button is held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelGuards guards(&left, &right, &menus, &keyboard);
        guards.buttonsHeld = [&c] { return c.buttonHeld; };
        const auto model = emptyModel();
        guards.setLeftPanelModel(model.get());
        if (c.creating) {
            model->setCreation(LeftPanelWorkspaceDraft {"New Workspace", {}, {}, {LeftPanelCreationStep::start}});
        }
        const ScreenEdgeProtection protection = guards.protection(PanelSide::left);
        EXPECT_EQ(protection.kind, c.kind);
        EXPECT_EQ(protection.reason, c.reason);
    }

    // A model handed in and gone since: the careful answer, on either side.
    PanelGuards guards(&left, &right, &menus, &keyboard);
    auto model = emptyModel();
    guards.setLeftPanelModel(model.get());
    model.reset();
    for (const PanelSide side : {PanelSide::left, PanelSide::right}) {
        EXPECT_EQ(guards.protection(side).reason, "a panel, companion or the menu tracker is gone");
    }
}

TEST_F(GuardedPanels, TheLeftToastsCardCountsOnlyWhileItsWindowIsOnScreen)
{
    test::ModelFixture f;
    PanelErrorPreviewModel errors;
    auto toast = std::make_unique<LeftPanelToastController>(f.model.get(), &errors, [] { return 400.0; },
                                                            [] { return true; }, std::make_unique<LeftPanelToastWindow>(),
                                                            f.scheduler);
    toast->attach(&left);
    f.library->pinned = {test::pinnedApp("writer", "Writer")};
    f.library->unpin("app:writer");
    left.showImmediately();
    f.scheduler.runDue();
    ASSERT_EQ(toast->property("kind").toString(), "undo");
    ASSERT_TRUE(toast->window()->isVisible());

    // Inside the undo card, well below the panel's outline and away from the screen's edge.
    const QRectF card = windowFrame(toast->window());
    const QPointF onCard(card.center().x(), card.bottom() - 60); // y-up: 60 points under the card's top
    PanelGuards without(&left, &right, &menus, &keyboard);
    without.setLeftPanelModel(f.model.get());
    EXPECT_FALSE(without.pointerInside(PanelSide::left, onCard)) << "outside the panel itself";
    PanelGuards guards(&left, &right, &menus, &keyboard);
    guards.setLeftPanelModel(f.model.get());
    guards.addToast(toast.get());
    EXPECT_TRUE(guards.pointerInside(PanelSide::left, onCard));
    EXPECT_FALSE(guards.pointerInside(PanelSide::right, onCard)) << "the left toast belongs to the left panel";
    EXPECT_FALSE(guards.pointerInside(PanelSide::left, QPointF(card.center().x(), card.top() + 4)))
        << "the undo card leaves the window's bottom 13 points";

    toast->window()->orderOut();
    ASSERT_FALSE(toast->window()->isVisible());
    EXPECT_EQ(windowFrame(toast->window()), card);
    EXPECT_FALSE(guards.pointerInside(PanelSide::left, onCard)) << "a hidden window's frame is no region";

    toast.reset();
    EXPECT_TRUE(guards.pointerInside(PanelSide::left, onCard)) << "a toast handed in and gone: the careful answer";
    EXPECT_FALSE(without.pointerInside(PanelSide::left, onCard));
}

} // namespace
