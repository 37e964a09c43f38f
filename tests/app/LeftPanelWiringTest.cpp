#include "app/LeftPanelWiring.h"
#include "app/PanelGuards.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelQuickSwitch.h"
#include "panels/PanelHotKeyRegistering.h"
#include "panels/PanelShortcutController.h"
#include "panels/ScreenEdgeAutoCloser.h"
#include "panels/SidePanelController.h"
#include "preferences/SettingsModel.h"
#include "support/KitEngine.h"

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

TEST(PanelGuards, LeftSpanAndProtectionComeFromTheModel)
{
    brenlux::test::KitEngine engine;
    SidePanelController left(PanelSide::left, true, nullptr, &engine, QUrl(), SidePanelController::kLeftSize);
    SidePanelController right(PanelSide::right, true, nullptr, &engine, QUrl(), SidePanelController::kRightSize);
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    PanelGuards guards(&left, &right, &menus, &keyboard);
    auto model = std::make_unique<LeftPanelModel>(LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, nullptr,
                                                  nullptr, nullptr);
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

} // namespace
