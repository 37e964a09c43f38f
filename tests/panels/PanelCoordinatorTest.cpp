#include "panels/PanelCoordinator.h"

#include "FakePresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using brenlux::PanelCoordinator;
using brenlux::PanelSide;
using brenlux::test::FakePresenter;
using Phase = PanelCoordinator::Phase;

namespace {

struct Fixture {
    FakePresenter left;
    FakePresenter right;
    FakePresenter onboarding;
    bool reduceMotion = false;
    std::vector<bool> presence;
    std::unique_ptr<PanelCoordinator> coordinator;

    explicit Fixture(bool withOnboarding = true)
    {
        coordinator = std::make_unique<PanelCoordinator>(&left, &right, withOnboarding ? &onboarding : nullptr,
                                                         [this] { return reduceMotion; });
        coordinator->setOnboardingPresenceChanged([this](bool on) { presence.push_back(on); });
    }
    FakePresenter& presenter(PanelSide side) { return side == PanelSide::left ? left : right; }
    // Brings the onboarding panel fully on screen.
    void showOnboarding()
    {
        coordinator->showOnboarding();
        onboarding.finishOpen();
    }
};

class EachSide : public ::testing::TestWithParam<PanelSide> {};

TEST_P(EachSide, OpenCompletesToShownAndCloseToHidden)
{
    Fixture f;
    const PanelSide side = GetParam();
    const auto ticket = f.coordinator->open(side);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->side, side);
    EXPECT_EQ(ticket->id, 1);
    EXPECT_EQ(f.coordinator->phase(side), Phase::showing);
    EXPECT_EQ(f.coordinator->phase(brenlux::opposite(side)), Phase::hidden);
    f.presenter(side).finishOpen();
    EXPECT_EQ(f.coordinator->phase(side), Phase::shown);
    EXPECT_TRUE(f.coordinator->isCurrent(*ticket));

    f.coordinator->close(side);
    EXPECT_FALSE(f.coordinator->isCurrent(*ticket));
    EXPECT_EQ(f.coordinator->phase(side), Phase::hiding);
    f.presenter(side).finishClose();
    EXPECT_EQ(f.coordinator->phase(side), Phase::hidden);
    EXPECT_EQ(f.presenter(side).calls, (QStringList {"open", "close", "hide"}));
}

TEST_P(EachSide, SecondOpenOfAVisibleSideIsRefusedButCounted)
{
    Fixture f;
    const PanelSide side = GetParam();
    const auto first = f.coordinator->open(side);
    f.presenter(side).finishOpen();
    EXPECT_FALSE(f.coordinator->open(side));
    EXPECT_EQ(f.coordinator->showRequestCount(side), 2);
    EXPECT_EQ(f.coordinator->showRequestCount(brenlux::opposite(side)), std::nullopt);
    EXPECT_TRUE(f.coordinator->isCurrent(*first));
}

TEST_P(EachSide, ReopenWhileHidingIgnoresTheStaleCloseCompletion)
{
    Fixture f;
    const PanelSide side = GetParam();
    f.coordinator->open(side);
    f.presenter(side).finishOpen();
    f.coordinator->close(side);
    auto staleClose = f.presenter(side).closeCompletion;
    const auto again = f.coordinator->open(side);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, 2);
    EXPECT_EQ(f.coordinator->phase(side), Phase::showing);
    staleClose();
    EXPECT_EQ(f.coordinator->phase(side), Phase::showing);
    EXPECT_FALSE(f.presenter(side).calls.contains("hide"));
    f.presenter(side).finishOpen();
    EXPECT_EQ(f.coordinator->phase(side), Phase::shown);
}

TEST_P(EachSide, CloseWhileShowingIgnoresTheStaleOpenCompletion)
{
    Fixture f;
    const PanelSide side = GetParam();
    f.coordinator->open(side);
    auto staleOpen = f.presenter(side).openCompletion;
    f.coordinator->close(side);
    staleOpen();
    EXPECT_EQ(f.coordinator->phase(side), Phase::hiding);
    f.presenter(side).finishClose();
    EXPECT_EQ(f.coordinator->phase(side), Phase::hidden);
}

TEST_P(EachSide, ReduceMotionSkipsTheAnimations)
{
    Fixture f;
    f.reduceMotion = true;
    const PanelSide side = GetParam();
    const auto ticket = f.coordinator->open(side);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(f.coordinator->phase(side), Phase::shown);
    f.coordinator->close(side);
    EXPECT_EQ(f.coordinator->phase(side), Phase::hidden);
    EXPECT_EQ(f.presenter(side).calls, (QStringList {"show", "hide"}));
}

TEST_P(EachSide, ToggleOpensHiddenAndClosesVisible)
{
    Fixture f;
    const PanelSide side = GetParam();
    EXPECT_TRUE(f.coordinator->toggle(side));
    EXPECT_FALSE(f.coordinator->toggle(side));
    EXPECT_EQ(f.coordinator->phase(side), Phase::hiding);
    EXPECT_TRUE(f.coordinator->toggle(side)) << "a hiding panel toggles open again";
}

TEST_P(EachSide, SuspendHidesAtOnceAndDropsTheTicket)
{
    Fixture f;
    const PanelSide side = GetParam();
    const auto ticket = f.coordinator->open(side);
    auto staleOpen = f.presenter(side).openCompletion;
    f.coordinator->suspendPanel(side);
    EXPECT_EQ(f.coordinator->phase(side), Phase::hidden);
    EXPECT_FALSE(f.coordinator->isCurrent(*ticket));
    staleOpen();
    EXPECT_EQ(f.coordinator->phase(side), Phase::hidden);
    EXPECT_EQ(f.presenter(side).calls, (QStringList {"open", "suspend"}));
    f.coordinator->suspendPanel(side);
    EXPECT_EQ(f.presenter(side).calls.size(), 2) << "a hidden panel is left alone";
}

INSTANTIATE_TEST_SUITE_P(Sides, EachSide, ::testing::Values(PanelSide::left, PanelSide::right));

TEST(PanelCoordinator, TicketIdsRiseAcrossBothSides)
{
    Fixture f;
    EXPECT_EQ(f.coordinator->open(PanelSide::left)->id, 1);
    EXPECT_EQ(f.coordinator->open(PanelSide::right)->id, 2);
    f.coordinator->close(PanelSide::left);
    EXPECT_EQ(f.coordinator->open(PanelSide::left)->id, 3);
}

TEST(PanelCoordinator, CloseOfAnOffScreenPanelCompletesWithinTheCall)
{
    Fixture f;
    f.coordinator->open(PanelSide::left);
    f.left.onScreen = false; // the presenter had no display to show on
    f.left.finishOpen();
    f.coordinator->close(PanelSide::left);
    EXPECT_EQ(f.coordinator->phase(PanelSide::left), Phase::hidden);
}

TEST(PanelCoordinator, OpenBehindOnboardingWaitsUntilOnboardingIsHidden)
{
    Fixture f;
    f.showOnboarding();
    EXPECT_EQ(f.presence, (std::vector<bool> {true}));
    const auto right = f.coordinator->open(PanelSide::right);
    const auto left = f.coordinator->open(PanelSide::left);
    ASSERT_TRUE(right && left);
    EXPECT_FALSE(f.coordinator->isCurrent(*right)) << "the later side replaces the queued one";
    EXPECT_TRUE(f.coordinator->isCurrent(*left));
    EXPECT_EQ(f.coordinator->onboardingPhase(), Phase::hiding);
    EXPECT_EQ(f.coordinator->phase(PanelSide::left), Phase::hidden);

    f.onboarding.finishClose();
    EXPECT_EQ(f.coordinator->onboardingPhase(), Phase::hidden);
    EXPECT_EQ(f.presence, (std::vector<bool> {true, false}));
    EXPECT_EQ(f.coordinator->phase(PanelSide::left), Phase::showing);
    EXPECT_EQ(f.coordinator->phase(PanelSide::right), Phase::hidden);
    EXPECT_TRUE(f.coordinator->isCurrent(*left));
}

TEST(PanelCoordinator, OpenWhileOnboardingHidesOnlyQueues)
{
    Fixture f;
    f.showOnboarding();
    f.coordinator->dismissOnboarding();
    const QStringList before = f.onboarding.calls;
    const auto right = f.coordinator->open(PanelSide::right);
    EXPECT_TRUE(right);
    EXPECT_EQ(f.onboarding.calls, before);
    EXPECT_EQ(f.coordinator->phase(PanelSide::right), Phase::hidden);
    f.onboarding.finishClose();
    EXPECT_EQ(f.coordinator->phase(PanelSide::right), Phase::showing);
}

TEST(PanelCoordinator, DismissOnboardingWhenHidden)
{
    Fixture f;
    const auto left = f.coordinator->open(PanelSide::left);
    f.left.finishOpen();
    f.coordinator->dismissOnboarding();
    EXPECT_FALSE(f.coordinator->isCurrent(*left)) << "no side given drops both tickets";
    EXPECT_EQ(f.coordinator->phase(PanelSide::left), Phase::shown);

    Fixture g;
    g.coordinator->dismissOnboarding(PanelSide::left);
    EXPECT_EQ(g.coordinator->phase(PanelSide::left), Phase::showing) << "opens at once";
    EXPECT_TRUE(g.coordinator->isCurrent({PanelSide::left, 1}));
}

TEST(PanelCoordinator, SuspendOnboardingForgetsTheQueuedSide)
{
    Fixture f;
    f.showOnboarding();
    const auto left = f.coordinator->open(PanelSide::left);
    f.coordinator->suspendOnboarding();
    EXPECT_FALSE(f.coordinator->isCurrent(*left));
    EXPECT_EQ(f.coordinator->onboardingPhase(), Phase::hidden);
    f.onboarding.finishClose(); // stale
    EXPECT_EQ(f.coordinator->phase(PanelSide::left), Phase::hidden);
    EXPECT_EQ(f.onboarding.calls.last(), "suspend");
}

TEST(PanelCoordinator, ShowOnboardingClosesBothSides)
{
    Fixture f;
    const auto left = f.coordinator->open(PanelSide::left);
    f.left.finishOpen();
    f.coordinator->showOnboarding();
    EXPECT_FALSE(f.coordinator->isCurrent(*left));
    EXPECT_EQ(f.coordinator->phase(PanelSide::left), Phase::hiding);
    EXPECT_EQ(f.coordinator->onboardingPhase(), Phase::showing);

    Fixture none(false);
    none.coordinator->showOnboarding();
    none.coordinator->dismissOnboarding(PanelSide::left);
    EXPECT_EQ(none.coordinator->onboardingPhase(), Phase::hidden);
    EXPECT_EQ(none.coordinator->phase(PanelSide::left), Phase::hidden);
    EXPECT_TRUE(none.presence.empty());
}

TEST(PanelCoordinator, ReduceMotionOnboardingPresenceIsToldOnce)
{
    Fixture f;
    f.reduceMotion = true;
    f.coordinator->showOnboarding();
    EXPECT_EQ(f.presence, (std::vector<bool> {true}));
    EXPECT_EQ(f.coordinator->onboardingPhase(), Phase::shown);
    f.coordinator->dismissOnboarding(PanelSide::right);
    EXPECT_EQ(f.presence, (std::vector<bool> {true, false}));
    EXPECT_EQ(f.coordinator->phase(PanelSide::right), Phase::shown) << "the queued side opens in the same call";
}

TEST(PanelCoordinator, ToggleOpensWhileOnboardingIsOnScreen)
{
    Fixture f;
    const auto left = f.coordinator->open(PanelSide::left);
    f.left.finishOpen();
    f.reduceMotion = true;
    f.coordinator->showOnboarding();
    EXPECT_TRUE(f.coordinator->toggle(PanelSide::left));
    EXPECT_EQ(f.coordinator->phase(PanelSide::left), Phase::shown);
    EXPECT_FALSE(f.coordinator->isCurrent(*left));
}

TEST(PanelCoordinator, CompletionAfterTheCoordinatorIsGoneDoesNothing)
{
    // A live coordinator answers the onboarding's close completion by ordering the onboarding
    // panel out, telling its presence and opening the side queued behind it; a gone one does none of it.
    Fixture f;
    f.showOnboarding();
    f.coordinator->dismissOnboarding(PanelSide::left);
    ASSERT_TRUE(f.onboarding.closeCompletion);
    auto onboardingClosed = f.onboarding.closeCompletion;
    const QStringList left = f.left.calls;
    const QStringList onboarding = f.onboarding.calls;
    const std::vector<bool> presence = f.presence;

    f.coordinator.reset();
    onboardingClosed();
    EXPECT_EQ(f.left.calls, left) << "the queued side was opened";
    EXPECT_EQ(f.onboarding.calls, onboarding) << "the onboarding panel was ordered out";
    EXPECT_EQ(f.presence, presence) << "the onboarding's presence was told";
}

} // namespace
