#include "LeftPanelTestSupport.h"

#include "left_panel/LeftPanelNavigationMonitor.h"
#include "left_panel/LeftPanelQuickSwitch.h"
#include "left_panel/QuickSwitchKeyboardGrabbing.h"
#include "panels/ShortcutValidation.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

constexpr std::uint16_t kReturn = 36;
constexpr std::uint16_t kEnter = 76;
constexpr std::uint16_t kLeft = 123;
constexpr std::uint16_t kRight = 124;
constexpr std::uint16_t kDown = 125;
constexpr std::uint16_t kUp = 126;
constexpr std::uint64_t kArrowFlags = KeyEventFlag::function | KeyEventFlag::numericPad;

std::optional<QString> selected(LeftPanelModel& model)
{
    return model.selectedRowID();
}

// A keyboard grab that a test allows or refuses, and whose releases it sends.
class FakeKeyboardGrab final : public QuickSwitchKeyboardGrabbing {
public:
    bool refuse = false;
    bool grabbed = false;
    int grabs = 0;

    bool grabKeyboard() override
    {
        ++grabs;
        grabbed = !refuse;
        return grabbed;
    }
    void releaseKeyboard() override { grabbed = false; }
    bool isKeyboardGrabbed() const override { return grabbed; }
    void release(std::uint32_t stillHeld)
    {
        if (grabbed && onReleaseDuringGrab) {
            onReleaseDuringGrab(stillHeld);
        }
    }
};

} // namespace

TEST(LeftPanelNavigation, HandleKeyByCodeAndFlags)
{
    const struct {
        const char* name;
        std::uint16_t key;
        std::uint64_t flags;
        QString query;
        bool rows;
        bool consumed;
        const char* selectedAfter; // "" for none
        int movesRight;
    } cases[] = {
        {"down selects the first row", kDown, kArrowFlags, "", true, true, "running.1", 0},
        {"up selects the last row", kUp, kArrowFlags, "", true, true, "running.3", 0},
        {"caps lock does not count", kDown, kArrowFlags | KeyEventFlag::capsLock, "", true, true, "running.1", 0},
        {"shift-down passes", kDown, kArrowFlags | KeyEventFlag::shift, "", true, false, "", 0},
        {"control-up passes", kUp, kArrowFlags | KeyEventFlag::control, "", true, false, "", 0},
        {"alt-return passes", kReturn, KeyEventFlag::option, "", true, false, "", 0},
        {"super-right passes", kRight, kArrowFlags | KeyEventFlag::command, "", true, false, "", 0},
        {"no rows: down reaches the field", kDown, kArrowFlags, "", false, false, "", 0},
        {"no selection: return is not consumed", kReturn, 0, "", true, false, "", 0},
        {"keypad enter without selection", kEnter, KeyEventFlag::numericPad, "", true, false, "", 0},
        {"right with an empty field moves", kRight, kArrowFlags, "", true, true, "", 1},
        {"right with text moves the caret", kRight, kArrowFlags, "ed", true, false, "", 0},
        {"left is never taken", kLeft, kArrowFlags, "", true, false, "", 0},
        {"a letter is never taken", 0, 0, "", true, false, "", 0},
    };
    for (const auto& c : cases) {
        ModelFixture f;
        if (c.rows) {
            f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal"), runningRow(3, "Mail")});
        }
        f.model->setQuery(c.query);
        EXPECT_EQ(LeftPanelNavigationMonitor::handleKey(c.key, c.flags, *f.model), c.consumed) << c.name;
        EXPECT_EQ(selected(*f.model).value_or(QString()), QString::fromLatin1(c.selectedAfter)) << c.name;
        EXPECT_EQ(f.movesRight, c.movesRight) << c.name;
    }

    ModelFixture f;
    f.model->moveToRightPanel = nullptr;
    f.deliver({runningRow(1, "Editor")});
    EXPECT_FALSE(LeftPanelNavigationMonitor::handleKey(kRight, kArrowFlags, *f.model));
}

TEST(LeftPanelNavigation, MovesClampAndReturnActivates)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal")});
    const std::uint16_t keys[] = {kDown, kDown, kDown, kUp, kUp};
    const char* expected[] = {"running.1", "running.2", "running.2", "running.1", "running.1"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(keys[i], kArrowFlags, m));
        EXPECT_EQ(selected(m), expected[i]) << i;
    }
    EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(kDown, kArrowFlags, m));
    EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(kReturn, 0, m));
    EXPECT_EQ(f.activated, (QStringList {"running.2"}));

    // Typing moves to the results screen: the old selection counts as none.
    m.setQuery("e");
    EXPECT_FALSE(selected(m));
    EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(kDown, kArrowFlags, m));
    EXPECT_EQ(selected(m), "running.1");
    EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(kEnter, KeyEventFlag::numericPad, m));
    EXPECT_EQ(f.activated, (QStringList {"running.2", "running.1"}));
}

TEST(LeftPanelNavigation, ExpandedAppMovesOverItsChildrenOnly)
{
    ModelFixture f;
    auto& m = *f.model;
    QStringList actions;
    m.browserTabAction = [&](const QString& id) -> std::function<void()> {
        if (id.endsWith(".2")) {
            return {};
        }
        return [&actions, id] { actions << id; };
    };
    f.deliver({browserRow(1, "Browser", "b", 2), runningRow(2, "Editor")});
    m.expandApp("running.1");
    QStringList rows;
    for (const auto& row : m.navigationRows()) {
        rows << row.id;
        EXPECT_EQ(row.kind, LeftPanelNavRow::Kind::child);
    }
    EXPECT_EQ(rows, (QStringList {"browser.b.1.1", "browser.b.1.2"}));
    LeftPanelNavigationMonitor::handleKey(kDown, kArrowFlags, m);
    EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(kReturn, 0, m));
    LeftPanelNavigationMonitor::handleKey(kDown, kArrowFlags, m);
    EXPECT_FALSE(LeftPanelNavigationMonitor::handleKey(kReturn, 0, m)); // no tab action can be formed
    EXPECT_EQ(actions, (QStringList {"browser.b.1.1"}));
}

// Return on a pinned app counts as handled only when it can be opened: without the opener the
// row has no bundle identifier to open, and the key goes on.
TEST(LeftPanelNavigation, PinnedReturnNeedsTheOpener)
{
    ModelFixture f;
    auto& m = *f.model;
    f.library->pinned = {pinnedApp("org.example.Editor", "Editor")};
    m.showSection(LeftPanelSection::pinned);
    LeftPanelNavigationMonitor::handleKey(kDown, kArrowFlags, m);
    EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(kReturn, 0, m));
    EXPECT_EQ(f.openedPins, (QStringList {"org.example.Editor"}));
    m.openPinnedApp = nullptr;
    EXPECT_FALSE(LeftPanelNavigationMonitor::handleKey(kReturn, 0, m));
}

TEST(LeftPanelQuickSwitch, StepsWrapAndReleaseActivates)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal")});
    FakeKeyboardGrab keyboard;
    LeftPanelQuickSwitch quick(m, f.scheduler, &keyboard);
    bool optionDown = true;
    int opens = 0;
    quick.isOptionDown = [&] { return optionDown; };
    quick.openPanel = [&] { ++opens; };

    // A switch that begins with a row selected still starts at the first row.
    m.setNavigationSelection(LeftPanelNavSelection {m.currentSession(), "running.2"});
    const char* expected[] = {"running.1", "running.2", "running.1"};
    for (const char* id : expected) {
        quick.trigger();
        EXPECT_EQ(selected(m), id);
    }
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(keyboard.grabs, 1);
    EXPECT_TRUE(quick.isActive());

    // Releasing Shift while Alt is held changes nothing; releasing Alt ends the switch at once.
    keyboard.release(CarbonModifier::option);
    EXPECT_TRUE(quick.isActive());
    keyboard.release(0);
    EXPECT_FALSE(quick.isActive());
    EXPECT_FALSE(keyboard.grabbed);
    EXPECT_FALSE(quick.isPolling());
    EXPECT_EQ(f.activated, (QStringList {"running.1"}));
    f.scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(f.activated.size(), 1);
}

TEST(LeftPanelQuickSwitch, RefusedGrabEndsByThePoll)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal")});
    FakeKeyboardGrab keyboard;
    keyboard.refuse = true;
    LeftPanelQuickSwitch quick(m, f.scheduler, &keyboard);
    bool optionDown = true;
    quick.isOptionDown = [&] { return optionDown; };
    bool activateOnRelease = false;
    quick.selectOnKeyRelease = [&] { return activateOnRelease; };

    quick.trigger();
    quick.trigger();
    f.scheduler.advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(quick.isActive());
    EXPECT_GT(keyboard.grabs, 1) << "each tick while Alt is held asks for the grab again";
    optionDown = false;
    f.scheduler.advance(LeftPanelQuickSwitch::kPollInterval);
    EXPECT_FALSE(quick.isActive());
    // Without select-on-release the selection stays for Return.
    EXPECT_TRUE(f.activated.isEmpty());
    EXPECT_EQ(selected(m), "running.2");
    EXPECT_TRUE(LeftPanelNavigationMonitor::handleKey(kReturn, 0, m));
    EXPECT_EQ(f.activated, (QStringList {"running.2"}));

    quick.end(); // ending twice does nothing
    EXPECT_EQ(f.activated.size(), 1);
}

// Another client held the keyboard for a moment when the switch began: the next tick takes the
// grab, and from then on the release of Alt is seen as it happens.
TEST(LeftPanelQuickSwitch, AGrabRefusedAtFirstIsTakenOnTheNextTick)
{
    ModelFixture f;
    f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal")});
    FakeKeyboardGrab keyboard;
    keyboard.refuse = true;
    LeftPanelQuickSwitch quick(*f.model, f.scheduler, &keyboard);
    quick.isOptionDown = [] { return true; };

    quick.trigger();
    EXPECT_FALSE(keyboard.grabbed);
    keyboard.refuse = false;
    f.scheduler.advance(LeftPanelQuickSwitch::kPollInterval);
    EXPECT_TRUE(keyboard.grabbed);
    const int grabs = keyboard.grabs;
    f.scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(keyboard.grabs, grabs) << "a held grab is not asked for again";

    keyboard.release(0);
    EXPECT_FALSE(quick.isActive());
    EXPECT_FALSE(keyboard.grabbed);
    EXPECT_EQ(f.activated, (QStringList {"running.1"}));
}

TEST(LeftPanelQuickSwitch, NoRowsSelectNothingAndEndReleasesTheGrab)
{
    ModelFixture f;
    FakeKeyboardGrab keyboard;
    LeftPanelQuickSwitch quick(*f.model, f.scheduler, &keyboard);
    quick.isOptionDown = [] { return true; };
    quick.trigger();
    EXPECT_FALSE(selected(*f.model));
    EXPECT_TRUE(keyboard.grabbed);
    quick.end();
    EXPECT_FALSE(keyboard.grabbed);
    EXPECT_TRUE(f.activated.isEmpty());

    const PanelShortcutCombo combo = LeftPanelQuickSwitch::combo();
    EXPECT_EQ(combo.keyCode, 48u);
    EXPECT_EQ(combo.carbonModifiers, 0x800u);
    EXPECT_EQ(combo.id, 4u);
    EXPECT_EQ(combo.side, PanelSide::left);
}
