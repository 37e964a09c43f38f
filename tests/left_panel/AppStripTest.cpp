// The headless rules of the apps screen: the strip's scroll position and click suppression, its
// icon centres, the strip tooltips, the fades, the strip icons' labels, and when Return is
// claimed for a focused row.
#include "LeftPanelRows.h"

#include "left_panel/views/AllAppsScreenFades.h"
#include "left_panel/views/AppRowRules.h"
#include "left_panel/views/AppStripScroll.h"
#include "left_panel/views/HoverTooltip.h"
#include "left_panel/views/LeftPanelReturnMonitor.h"
#include "panels/ShortcutValidation.h"

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;

TEST(AppStripScroll, ClampsIntoTheContentBeyondTheWidth)
{
    struct Case {
        int count;
        double x;
        double width;
        double expected;
    };
    const Case cases[] = {
        {10, 50, 300, 12}, // content 312, maximum 12
        {10, -5, 300, 0},
        {3, 100, 0, 88}, // width not known yet: the whole content
        {0, 10, 300, 0},
        {3, 10, 300, 0}, // fits
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(AppStripScroll::clampedOffset(c.count, c.x, c.width), c.expected)
            << c.count << " " << c.x << " " << c.width;
    }
}

TEST(AppStripScroll, IconCentresAreCentredWhenTheyFitAndFollowTheOffsetWhenNot)
{
    struct Case {
        int index;
        int count;
        double offset;
        QPointF expected;
    };
    const Case cases[] = {
        {0, 3, 0, {118, 188}}, {1, 3, 0, {150, 188}}, {2, 3, 0, {182, 188}},
        {0, 10, 0, {12, 188}}, {0, 10, 50, {0, 188}}, {9, 10, 50, {288, 188}},
        {0, 10, 20, {0, 188}}, {0, 10, 5, {7, 188}}, {-1, 3, 0, {118, 188}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppStripScroll::stripIconCentre(c.index, c.count, 300, 200, c.offset), c.expected)
            << c.index << " of " << c.count << " at " << c.offset;
    }
}

TEST(AppStripScroll, IconsNearTheViewAreThoseWhoseCentresLieWithinTheMargin)
{
    struct Case {
        int count;
        double offset;
        double margin;
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {0, 0, 0, {0, -1}},          // no icons
        {3, 0, 0, {0, 2}},           // they fit: all
        {100, 0, 0, {0, 9}},         // the leading ten, the tenth centred on the edge
        {100, 20, 0, {1, 9}},        // the first one's centre scrolled out
        {100, 20, 12, {0, 10}},      // but within half an icon (and the eleventh, on the edge)
        {100, 1000, 0, {31, 40}},
        {100, 1000, 300, {22, 49}},  // a screen's width either side
        {100, 5000, 0, {90, 99}},    // the offset clamped to the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppStripScroll::iconRangeNear(c.count, 300, c.margin, c.offset), c.expected)
            << c.count << " at " << c.offset << " within " << c.margin;
    }
}

class StripScroll : public ::testing::Test {
protected:
    void SetUp() override
    {
        scroll.setScheduleClear([this](std::function<void()> work) { queued.push_back(std::move(work)); });
        scroll.activate(1);
        scroll.update(1, 10, 300);
    }
    void runQueued()
    {
        auto work = std::move(queued);
        queued.clear();
        for (auto& w : work) {
            w();
        }
    }

    AppStripScroll scroll;
    std::vector<std::function<void()>> queued;
};

TEST_F(StripScroll, SmallDragsLeaveClicksAloneRealDragsScrollAndSuppressOneTurn)
{
    scroll.dragChanged(1, 2.5);
    EXPECT_DOUBLE_EQ(scroll.offset(), 0);
    EXPECT_TRUE(scroll.permitsActivation()) << "under 3 points: a click";
    scroll.dragEnded(1);
    EXPECT_TRUE(queued.empty());

    scroll.dragChanged(1, -10);
    EXPECT_DOUBLE_EQ(scroll.offset(), 10);
    EXPECT_FALSE(scroll.permitsActivation());
    scroll.dragChanged(1, -40);
    EXPECT_DOUBLE_EQ(scroll.offset(), 12) << "clamped";
    scroll.dragEnded(1);
    EXPECT_FALSE(scroll.permitsActivation()) << "the click that ends the drag is refused";
    runQueued();
    EXPECT_TRUE(scroll.permitsActivation()) << "next turn";

    // A drag to the right from 12 by 20 goes back to the start.
    scroll.dragChanged(1, 20);
    EXPECT_DOUBLE_EQ(scroll.offset(), 0);
    scroll.dragEnded(1);
    // A new drag before the clear runs keeps the suppression.
    scroll.dragChanged(1, -5);
    runQueued();
    EXPECT_FALSE(scroll.permitsActivation());
    scroll.dragEnded(1);
    runQueued();
    EXPECT_TRUE(scroll.permitsActivation());
}

TEST_F(StripScroll, OnlyTheAuthoritySessionMovesItAndANewSessionStartsAtZero)
{
    scroll.clipMoved(1, 8);
    EXPECT_DOUBLE_EQ(scroll.offset(), 8);
    scroll.clipMoved(2, 2);
    scroll.dragChanged(2, -30);
    scroll.update(2, 3, 300);
    EXPECT_DOUBLE_EQ(scroll.offset(), 8) << "another session's strip changes nothing";
    EXPECT_TRUE(scroll.permitsActivation());

    scroll.dragChanged(1, -3);
    scroll.dragEnded(1);
    scroll.activate(2);
    EXPECT_DOUBLE_EQ(scroll.offset(), 0);
    EXPECT_TRUE(scroll.permitsActivation()) << "activation ends any suppression";
    runQueued();
    EXPECT_TRUE(scroll.permitsActivation()) << "the old clear acts no more";
    scroll.clipMoved(2, 50);
    EXPECT_DOUBLE_EQ(scroll.offset(), 0) << "session 2 reported 3 icons that fit";
    scroll.clipMoved(1, 5);
    EXPECT_DOUBLE_EQ(scroll.offset(), 0);
}

TEST(HoverTooltip, ShowsAfterTheDelayUnlessThePointerLeftAndStripTooltipsKeepOne)
{
    std::vector<std::pair<int, std::function<void()>>> scheduled;
    HoverTooltip tooltip;
    tooltip.setSchedule([&](int delay, std::function<void()> work) { scheduled.emplace_back(delay, std::move(work)); });

    tooltip.setHovering(true);
    tooltip.setHovering(true);
    ASSERT_EQ(scheduled.size(), 1u) << "one pending tooltip";
    EXPECT_EQ(scheduled[0].first, 500);
    tooltip.setHovering(false);
    scheduled[0].second();
    EXPECT_FALSE(tooltip.isShown()) << "left before half a second";

    tooltip.setHovering(true);
    ASSERT_EQ(scheduled.size(), 2u) << "entering again restarts the delay";
    scheduled[1].second();
    EXPECT_TRUE(tooltip.isShown());
    tooltip.hide();
    EXPECT_FALSE(tooltip.isShown());

    StripTooltips tooltips;
    tooltips.setShown(true, QStringLiteral("a"));
    tooltips.setShown(true, QStringLiteral("b"));
    tooltips.setShown(false, QStringLiteral("a"));
    EXPECT_EQ(tooltips.shownAppID(), "b") << "hiding one icon's tooltip leaves another's";
    tooltips.setShown(false, QStringLiteral("b"));
    EXPECT_TRUE(tooltips.shownAppID().isEmpty());
}

TEST(AllAppsScreenFades, ScaleWithTheLayoutResponse)
{
    EXPECT_EQ(AllAppsScreenFades::forResponse(0.35), (AllAppsScreenFades {100, 150, 250, 150, 80, 100}));
    EXPECT_EQ(AllAppsScreenFades::forResponse(0.7), (AllAppsScreenFades {200, 300, 500, 300, 160, 200}));
}

TEST(AppRowRules, StripLabelsAndHints)
{
    AppListItem running = runningRow(1, QStringLiteral("Editor"), QStringLiteral("editor"));
    AppListItem browser = browserRow(2, QStringLiteral("Notes"), QStringLiteral("notes"), 2);
    AppListItem windowed = runningRow(3, QStringLiteral("Viewer"), QStringLiteral("viewer"));
    windowed.windowSource = ProcessIdentity {};
    AppListItem idle;
    idle.name = QStringLiteral("Idle");
    struct Case {
        const AppListItem* app;
        QString label;
        QString hint;
    };
    const Case cases[] = {
        {&running, "Editor",
         "Switches to the app. Its individual windows and tabs aren't available in this version of Brenlux."},
        {&browser, "Notes, 2 tabs", "Shows the app's windows and tabs"},
        {&windowed, "Viewer", "Switches to the app"},
        {&idle, "Idle, no windows or tabs", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppRowRules::stripLabel(*c.app), c.label);
        EXPECT_EQ(AppRowRules::stripHint(*c.app), c.hint) << c.label.toStdString();
    }
}

TEST(LeftPanelReturnKey, ClaimsOnlyPlainReturnOnARowOfTheActiveWindow)
{
    using R = LeftPanelReturnKey::Responder;
    const LeftPanelReturnKey::Owner rows {true, true, R::rowHost};
    struct Case {
        const char* what;
        std::uint16_t key;
        std::uint64_t flags;
        std::optional<LeftPanelReturnKey::Owner> owner;
        bool claims;
    };
    const Case cases[] = {
        {"Return on a row", 36, 0, rows, true},
        {"keypad Enter", 76, 0, rows, true},
        {"Caps Lock does not matter", 36, KeyEventFlag::capsLock | KeyEventFlag::numericPad, rows, true},
        {"Shift", 36, KeyEventFlag::shift, rows, false},
        {"Control", 36, KeyEventFlag::control, rows, false},
        {"Alt", 36, KeyEventFlag::option, rows, false},
        {"Super", 36, KeyEventFlag::command, rows, false},
        {"another key", 49, 0, rows, false},
        {"the search field", 36, 0, LeftPanelReturnKey::Owner {true, true, R::textEditing}, false},
        {"the window itself", 36, 0, LeftPanelReturnKey::Owner {true, true, R::ownerWindow}, false},
        {"another item", 36, 0, LeftPanelReturnKey::Owner {true, true, R::otherView}, false},
        {"not the active window", 36, 0, LeftPanelReturnKey::Owner {true, false, R::rowHost}, false},
        {"another window's key", 36, 0, LeftPanelReturnKey::Owner {false, true, R::rowHost}, false},
        {"no window", 36, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeftPanelReturnKey::make(c.key, c.flags, c.owner).claims(), c.claims) << c.what;
    }
}

} // namespace
