#include "panels/PanelShortcutController.h"
#include "panels/ShortcutValidation.h"

#include "FakePresenter.h"

#include <gtest/gtest.h>

#include <map>

using namespace brenlux;
using Status = PanelShortcutController::Status;

namespace {

class FakeRegistrar final : public PanelHotKeyRegistering {
public:
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> held;
    std::map<std::uint32_t, std::int32_t> refuse; // key code -> status code
    int registrations = 0;
    int unregistrations = 0;

    std::int32_t registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, std::uint32_t id) override
    {
        if (held.count(id) > 0) {
            return 0;
        }
        if (const auto it = refuse.find(keyCode); it != refuse.end()) {
            return it->second;
        }
        ++registrations;
        held[id] = {keyCode, modifiers};
        return 0;
    }
    void unregisterHotKey(std::uint32_t id) override
    {
        unregistrations += static_cast<int>(held.erase(id));
    }
    void press(std::uint32_t id)
    {
        if (held.count(id) > 0 && onPress) {
            onPress(id);
        }
    }
};

PanelShortcutCombo combo(PanelSide side, std::uint32_t key, std::uint32_t mods, std::uint32_t id)
{
    return PanelShortcutCombo {side, key, mods, shortcutKeysText(key, mods), id};
}

const PanelShortcutCombo kLeft = combo(PanelSide::left, KeyCode::space, CarbonModifier::option, HotKeyId::leftPanel);
const PanelShortcutCombo kRight =
    combo(PanelSide::right, KeyCode::space, CarbonModifier::option | CarbonModifier::shift, HotKeyId::rightPanel);
const PanelShortcutCombo kSearch = combo(PanelSide::left, KeyCode::slash, CarbonModifier::option, HotKeyId::openSearch);

struct Fixture {
    FakeRegistrar registrar;
    SystemShortcuts::Reading system;
    int reads = 0;
    PanelShortcutController controller {registrar, [this] {
                                            ++reads;
                                            return system;
                                        }};
    std::vector<PanelSide> triggers;
    int changes = 0;
    Fixture()
    {
        controller.onTrigger = [this](PanelSide side) { triggers.push_back(side); };
        controller.onChange = [this] { ++changes; };
    }
};

TEST(PanelShortcutController, RegistersBothSidesAndTogglesOnPress)
{
    Fixture f;
    f.controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
    EXPECT_TRUE(f.controller.isEnabled());
    EXPECT_EQ(f.controller.status(PanelSide::left), Status::registered());
    EXPECT_EQ(f.controller.status(PanelSide::right), Status::registered());
    EXPECT_EQ(f.reads, 1) << "the system list is read once for both sides";
    f.registrar.press(HotKeyId::rightPanel);
    EXPECT_EQ(f.triggers, (std::vector<PanelSide> {PanelSide::right}));

    const int before = f.registrar.registrations + f.registrar.unregistrations;
    f.controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
    EXPECT_EQ(f.registrar.registrations + f.registrar.unregistrations, before) << "equal combos change nothing";
    EXPECT_EQ(f.changes, 1);

    f.controller.setCombos({});
    EXPECT_FALSE(f.controller.isEnabled());
    EXPECT_TRUE(f.registrar.held.empty());
    EXPECT_EQ(f.controller.status(PanelSide::left), Status::off());
}

TEST(PanelShortcutController, SystemClashesUnreadableListAndRefusals)
{
    Fixture f;
    f.system.entries = {{KeyCode::space, CarbonModifier::option | 0x10000, true},
                        {KeyCode::space, CarbonModifier::option | CarbonModifier::shift, false}};
    f.controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
    EXPECT_EQ(f.controller.status(PanelSide::left), Status::reservedBySystem()) << "extra bits outside 0x1B00 still clash";
    EXPECT_EQ(f.controller.status(PanelSide::right), Status::registered()) << "a disabled entry blocks nothing";

    Fixture unreadable;
    unreadable.system.status = -50;
    unreadable.controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
    EXPECT_EQ(unreadable.controller.status(PanelSide::left), Status::systemListUnreadable(-50));
    EXPECT_EQ(unreadable.controller.status(PanelSide::right), Status::systemListUnreadable(-50));
    EXPECT_TRUE(unreadable.registrar.held.empty());

    Fixture taken;
    taken.registrar.refuse[KeyCode::space] = PanelHotKeyRegistering::Code::takenElsewhere;
    taken.controller.setCombos({{PanelSide::left, kLeft}});
    EXPECT_EQ(taken.controller.status(PanelSide::left), Status::failed(10));
    taken.registrar.press(HotKeyId::leftPanel);
    EXPECT_TRUE(taken.triggers.empty());
    const QString text = *taken.controller.message(PanelSide::left);
    EXPECT_TRUE(text.contains(QStringLiteral("Alt+Space"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Settings, Shortcuts"))) << "shown on that very page";
    EXPECT_FALSE(text.contains(QStringLiteral("(10)"))) << "no X error number";
}

TEST(PanelShortcutController, StatusTexts)
{
    EXPECT_EQ(Status::message(Status::off()), std::nullopt);
    EXPECT_EQ(*Status::message(Status::registered()),
              QStringLiteral("Active. Another app using the same shortcut can't be detected."));
    EXPECT_EQ(*Status::message(Status::systemListUnreadable(-9)),
              QStringLiteral("Not active: the system's shortcuts couldn't be read (-9)."));
    EXPECT_EQ(*Status::message(Status::reservedBySystem()), QStringLiteral("Not active: the desktop uses this shortcut."));
    EXPECT_EQ(*Status::message(Status::failed(2)), QStringLiteral("Not active: the X server refused it (2)."));
    // The causes the user can act on are said in words, without the X error number, and send
    // nobody elsewhere: the texts show beside the shortcut they are about.
    using Code = PanelHotKeyRegistering::Code;
    const std::vector<std::pair<std::int32_t, QString>> causes {
        {Code::takenElsewhere, "Not active: Alt+Space is already taken by the window manager or another app."},
        {Code::takenByApp, "Not active: Brenlux already uses Alt+Space for another shortcut."},
        {Code::notOnKeyboard, "Not active: Alt+Space isn't on the current keyboard layout."},
    };
    for (const auto& [code, text] : causes) {
        EXPECT_EQ(Status::message(Status::failed(code), QStringLiteral("Alt+Space")), text) << code;
    }
}

TEST(PanelShortcutController, SuspendResumeAndExtras)
{
    Fixture f;
    int searches = 0;
    f.controller.extraActions[HotKeyId::openSearch] = [&] { ++searches; };
    f.controller.setCombos({{PanelSide::left, kLeft}});
    f.controller.setExtraCombo(kSearch, HotKeyId::openSearch);
    EXPECT_EQ(f.controller.searchShortcutStatus(), Status::registered());
    f.registrar.press(HotKeyId::openSearch);
    EXPECT_EQ(searches, 1);

    f.controller.suspend();
    EXPECT_TRUE(f.controller.isSuspended());
    EXPECT_TRUE(f.registrar.held.empty());
    EXPECT_EQ(f.controller.searchShortcutStatus(), std::nullopt);
    f.controller.handlePress(HotKeyId::leftPanel);
    f.controller.handlePress(HotKeyId::openSearch);
    EXPECT_TRUE(f.triggers.empty());
    EXPECT_EQ(searches, 1);

    // Stored while suspended, registered on resume.
    f.controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
    EXPECT_TRUE(f.registrar.held.empty());
    f.controller.resume();
    EXPECT_FALSE(f.controller.isSuspended());
    EXPECT_EQ(f.registrar.held.size(), 3u);
    f.registrar.press(HotKeyId::leftPanel);
    EXPECT_EQ(f.triggers, (std::vector<PanelSide> {PanelSide::left}));

    f.controller.setExtraCombo(std::nullopt, HotKeyId::openSearch);
    EXPECT_EQ(f.registrar.held.count(HotKeyId::openSearch), 0u);
    EXPECT_EQ(f.controller.searchShortcutStatus(), std::nullopt);

    // Clearing the side combos leaves extras registered by the following registerAll.
    f.controller.setExtraCombo(kSearch, HotKeyId::openSearch);
    f.controller.setCombos({});
    EXPECT_EQ(f.controller.searchShortcutStatus(), Status::registered());
}

TEST(PanelShortcutController, ConnectTogglesThroughTheCoordinator)
{
    test::FakePresenter left;
    test::FakePresenter right;
    test::FakePresenter onboarding;
    PanelCoordinator coordinator(&left, &right, &onboarding, [] { return false; });
    Fixture f;
    std::vector<PanelCoordinator::OpeningTicket> armed;
    int focused = 0;
    f.controller.connect(&coordinator, LeftPanelShortcutFocus {
                                           [&](const PanelCoordinator::OpeningTicket& t) { armed.push_back(t); },
                                           [&] { ++focused; }});
    f.controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
    f.controller.setExtraCombo(kSearch, HotKeyId::openSearch);

    f.registrar.press(HotKeyId::leftPanel);
    EXPECT_EQ(coordinator.phase(PanelSide::left), PanelCoordinator::Phase::showing);
    ASSERT_EQ(armed.size(), 1u);
    left.finishOpen();
    f.registrar.press(HotKeyId::openSearch);
    EXPECT_EQ(focused, 1) << "the search field of the open panel is focused";
    f.registrar.press(HotKeyId::leftPanel);
    EXPECT_EQ(coordinator.phase(PanelSide::left), PanelCoordinator::Phase::hiding);
    f.registrar.press(HotKeyId::leftPanel);
    EXPECT_EQ(coordinator.phase(PanelSide::left), PanelCoordinator::Phase::showing) << "reopens while hiding";
    EXPECT_EQ(armed.size(), 2u);

    f.registrar.press(HotKeyId::rightPanel);
    EXPECT_EQ(armed.size(), 2u) << "only the left side arms the keyboard focus";
}

} // namespace
