#include "onboarding/OnboardingModel.h"

#include "core/Scheduler.h"
#include "system/AccessSetupModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brenlux {
namespace {

using Step = OnboardingStep;

struct ModelFixture {
    ManualScheduler scheduler;
    AccessSetupModel access {scheduler};
    OnboardingModel model;
    int closes = 0;
    int finishes = 0;
    bool reduceMotion = false;

    ModelFixture()
    {
        model.close = [this] { ++closes; };
        model.finish = [this] {
            // Completion is already visible to whatever finishing runs.
            EXPECT_TRUE(model.isCompleting());
            ++finishes;
        };
        model.reduceMotion = [this] { return reduceMotion; };
        model.setAccess(&access);
    }

    void advanceTimes(int count)
    {
        for (int i = 0; i < count; ++i) {
            model.advance(model.session());
        }
    }
};

TEST(OnboardingModelTest, StartsAtWelcomeWithNothingMeasured)
{
    OnboardingModel model;
    EXPECT_EQ(model.path(), std::vector<Step> {Step::welcome});
    EXPECT_EQ(model.session(), 0);
    EXPECT_FALSE(model.isCompleting());
    EXPECT_FALSE(model.accessOnly());
    EXPECT_FALSE(model.canGoBack());
    EXPECT_TRUE(model.includesGrantAccess);
    EXPECT_EQ(model.contentHeight(), 227);
    EXPECT_FALSE(model.currentPanelSettings().has_value());
}

TEST(OnboardingModelTest, ContinueWalksTheFullFlowAndFinishes)
{
    struct Case {
        int presses;
        std::vector<Step> path;
        int session;
        bool completing;
        int finishes;
    };
    const std::vector<Case> cases {
        {0, {Step::welcome}, 1, false, 0},
        {1, {Step::welcome, Step::panelShortcuts}, 2, false, 0},
        {2, {Step::welcome, Step::panelShortcuts, Step::grantAccess}, 3, false, 0},
        {3, {Step::welcome, Step::panelShortcuts, Step::grantAccess, Step::finalStep}, 4, false, 0},
        // Finishing neither pushes nor counts a session; a further press does nothing.
        {4, {Step::welcome, Step::panelShortcuts, Step::grantAccess, Step::finalStep}, 4, true, 1},
        {6, {Step::welcome, Step::panelShortcuts, Step::grantAccess, Step::finalStep}, 4, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        ModelFixture f;
        f.model.showWelcome();
        f.advanceTimes(c.presses);
        EXPECT_EQ(f.model.path(), c.path);
        EXPECT_EQ(f.model.session(), c.session);
        EXPECT_EQ(f.model.isCompleting(), c.completing);
        EXPECT_EQ(f.finishes, c.finishes);
        EXPECT_EQ(f.closes, 0);
        EXPECT_EQ(f.model.canGoBack(), c.path.size() >= 2 && !c.completing);
    }
}

TEST(OnboardingModelTest, StaleOrMeasuringSessionsAreDropped)
{
    ModelFixture f;
    f.model.showWelcome();
    const int built = f.model.session();
    f.model.advance(built);
    f.model.advance(built); // a second quick press of the same view
    EXPECT_EQ(f.model.path(), (std::vector<Step> {Step::welcome, Step::panelShortcuts}));
    f.model.advance(-1); // a measuring copy
    f.model.goBack(-1);
    f.model.goBack(built);
    EXPECT_EQ(f.model.path(), (std::vector<Step> {Step::welcome, Step::panelShortcuts}));
    EXPECT_EQ(f.model.session(), built + 1);
}

TEST(OnboardingModelTest, BackRemovesTheLastStepAndCountsASession)
{
    ModelFixture f;
    f.model.showWelcome();
    f.advanceTimes(3);
    ASSERT_EQ(f.model.currentStep(), Step::finalStep);
    const int before = f.model.session();
    f.model.goBack(before);
    EXPECT_EQ(f.model.currentStep(), Step::grantAccess);
    EXPECT_EQ(f.model.session(), before + 1);
    f.model.goBack(f.model.session());
    f.model.goBack(f.model.session());
    EXPECT_EQ(f.model.path(), std::vector<Step> {Step::welcome});
    EXPECT_FALSE(f.model.canGoBack());
    const int atWelcome = f.model.session();
    f.model.goBack(atWelcome);
    EXPECT_EQ(f.model.session(), atWelcome);
}

TEST(OnboardingModelTest, CompletingBlocksBackUntilTheNextReset)
{
    ModelFixture f;
    f.model.showWelcome();
    f.advanceTimes(4);
    ASSERT_TRUE(f.model.isCompleting());
    EXPECT_FALSE(f.model.canGoBack());
    f.model.goBack(f.model.session());
    EXPECT_EQ(f.model.currentStep(), Step::finalStep);
    f.model.showWelcome();
    EXPECT_FALSE(f.model.isCompleting());
    EXPECT_EQ(f.model.path(), std::vector<Step> {Step::welcome});
}

TEST(OnboardingModelTest, AccessOnlyContinueClosesAndKeepsThePath)
{
    ModelFixture f;
    f.model.showAccessOnly();
    EXPECT_TRUE(f.model.accessOnly());
    EXPECT_EQ(f.model.path(), std::vector<Step> {Step::grantAccess});
    const int session = f.model.session();
    f.model.advance(session);
    EXPECT_EQ(f.closes, 1);
    EXPECT_EQ(f.finishes, 0);
    EXPECT_EQ(f.model.path(), std::vector<Step> {Step::grantAccess});
    EXPECT_EQ(f.model.session(), session);
    EXPECT_FALSE(f.model.isCompleting());
    EXPECT_FALSE(f.model.canGoBack());
}

TEST(OnboardingModelTest, ResetCountsASessionAndClearsTheVariant)
{
    ModelFixture f;
    f.model.showAccessOnly();
    EXPECT_EQ(f.model.session(), 1);
    f.model.showWelcome();
    EXPECT_EQ(f.model.session(), 2);
    EXPECT_FALSE(f.model.accessOnly());
    EXPECT_EQ(f.model.currentStep(), Step::welcome);
}

TEST(OnboardingModelTest, ContentHeightFallsBackToEachStepsDefault)
{
    struct Case {
        Step step;
        double expected;
    };
    for (const Case& c : std::vector<Case> {{Step::welcome, 227},
                                            {Step::panelShortcuts, 484},
                                            {Step::grantAccess, 213},
                                            {Step::finalStep, 502}}) {
        EXPECT_EQ(OnboardingModel::defaultContentHeight(c.step), c.expected) << toText(c.step).toStdString();
    }
    ModelFixture f;
    QSignalSpy changes(&f.model, &OnboardingModel::contentHeightChanged);
    f.model.setContentHeight(QStringLiteral("welcome"), 250.0);
    EXPECT_EQ(f.model.contentHeight(), 250.0);
    // Rounded up, written only on change.
    f.model.setContentHeight(QStringLiteral("welcome"), 249.2);
    EXPECT_EQ(f.model.contentHeight(), 250.0);
    EXPECT_EQ(changes.count(), 1);
    // Another step's height does not move the current one; unknown steps and bad numbers are dropped.
    f.model.setContentHeight(QStringLiteral("finalStep"), 400.5);
    f.model.setContentHeight(QStringLiteral("nowhere"), 10);
    f.model.setContentHeight(QStringLiteral("welcome"), std::nan(""));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(f.model.contentHeights().at(Step::finalStep), 401.0);
    f.model.advance(f.model.session());
    EXPECT_EQ(f.model.contentHeight(), 484);
}

TEST(OnboardingModelTest, PollingRunsOnlyWhilePresentedOnGrantAccess)
{
    struct Case {
        const char* name;
        bool presented;
        int presses;
        bool polling;
    };
    const std::vector<Case> cases {
        {"hidden on grant access", false, 2, false},
        {"shown on welcome", true, 0, false},
        {"shown on shortcuts", true, 1, false},
        {"shown on grant access", true, 2, true},
        {"shown on the final step", true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        f.model.showWelcome();
        f.model.setPresented(c.presented);
        f.advanceTimes(c.presses);
        EXPECT_EQ(f.access.isPolling(), c.polling);
    }
}

TEST(OnboardingModelTest, PollingFollowsBackAndReset)
{
    ModelFixture f;
    f.model.showWelcome();
    f.model.setPresented(true);
    f.advanceTimes(3);
    EXPECT_FALSE(f.access.isPolling());
    f.model.goBack(f.model.session());
    EXPECT_TRUE(f.access.isPolling()); // back to grant access restarts it
    f.model.showWelcome();
    EXPECT_FALSE(f.access.isPolling());
    EXPECT_FALSE(f.model.accessOnly());
    f.model.showAccessOnly();
    EXPECT_TRUE(f.access.isPolling());
    f.model.setPresented(false);
    f.model.updateAccessPolling();
    EXPECT_FALSE(f.access.isPolling());
}

TEST(OnboardingModelTest, StepChangesAnimateOnlyWhenShownAndMotionIsAllowed)
{
    struct Case {
        bool presented;
        bool reduceMotion;
        bool animated;
    };
    for (const Case& c : std::vector<Case> {{true, false, true}, {true, true, false}, {false, false, false}}) {
        ModelFixture f;
        f.model.showWelcome();
        f.model.setPresented(c.presented);
        f.reduceMotion = c.reduceMotion;
        f.model.advance(f.model.session());
        EXPECT_EQ(f.model.animatesSteps(), c.animated) << c.presented << c.reduceMotion;
        f.model.showWelcome();
        EXPECT_FALSE(f.model.animatesSteps()); // a reset is never animated
    }
}

TEST(OnboardingModelTest, StepNamesRoundTrip)
{
    for (Step step : kOnboardingSteps) {
        EXPECT_EQ(onboardingStepFromText(toText(step)), step);
    }
    EXPECT_FALSE(onboardingStepFromText(QStringLiteral("Welcome")).has_value());
}

} // namespace
} // namespace brenlux

namespace brenlux {
namespace {

TEST(OnboardingModelTest, LeavingTheShortcutStepOrClosingEndsARecording)
{
    struct Case {
        const char* name;
        std::function<void(ModelFixture&)> act;
        int cancels;
    };
    const std::vector<Case> cases {
        {"continue", [](ModelFixture& f) { f.model.advance(f.model.session()); }, 1},
        {"back", [](ModelFixture& f) { f.model.goBack(f.model.session()); }, 1},
        {"restart at welcome", [](ModelFixture& f) { f.model.showWelcome(); }, 1},
        {"panel closes", [](ModelFixture& f) { f.model.setPresented(false); }, 1},
        {"measuring copy's press", [](ModelFixture& f) { f.model.advance(-1); }, 0},
        {"fresh settings announced", [](ModelFixture& f) { f.model.announceSettingsChange(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        int cancels = 0;
        f.model.panelSettings = [&cancels] {
            OnboardingPanelSettings settings;
            settings.cancelRecording = [&cancels] { ++cancels; };
            return std::optional<OnboardingPanelSettings>(settings);
        };
        f.model.showWelcome();
        f.model.setPresented(true);
        f.model.advance(f.model.session());
        ASSERT_EQ(f.model.currentStep(), OnboardingStep::panelShortcuts);
        ASSERT_EQ(cancels, 0);
        c.act(f);
        EXPECT_EQ(cancels, c.cancels);
    }
}

} // namespace
} // namespace brenlux
