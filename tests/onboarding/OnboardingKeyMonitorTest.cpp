#include "onboarding/OnboardingKeyMonitor.h"

#include "onboarding/OnboardingModel.h"
#include "panels/ShortcutValidation.h"

#include <gtest/gtest.h>

namespace brenlux {
namespace {

TEST(OnboardingKeyMonitor, TheKeyDecision)
{
    const std::vector<std::uint16_t> keys {36, 76, 53, 0 /* A */, 49 /* Space */};
    const std::vector<std::uint64_t> modifiers {
        0,
        KeyEventFlag::capsLock,
        KeyEventFlag::numericPad,
        KeyEventFlag::function,
        KeyEventFlag::shift,
        KeyEventFlag::control,
        KeyEventFlag::option,
        KeyEventFlag::command,
        KeyEventFlag::control | KeyEventFlag::option,
    };
    int cases = 0;
    for (std::uint16_t key : keys) {
        for (std::uint64_t flags : modifiers) {
            for (bool aimed : {true, false}) {
                for (bool recording : {false, true}) {
                    for (bool completing : {false, true}) {
                        OnboardingModel model;
                        int closes = 0;
                        int finishes = 0;
                        model.close = [&] { ++closes; };
                        model.finish = [&] { ++finishes; };
                        model.isRecordingShortcut = [recording] { return recording; };
                        model.showWelcome();
                        if (completing) {
                            for (int i = 0; i < 4; ++i) {
                                model.advance(model.session());
                            }
                            ASSERT_TRUE(model.isCompleting());
                        }
                        const std::size_t pathBefore = model.path().size();
                        const int finishesBefore = finishes;

                        const bool used = OnboardingKeyMonitor::handleKey(&model, key, flags, aimed);

                        const bool bare = (flags & (KeyEventFlag::shift | KeyEventFlag::control | KeyEventFlag::option
                                                    | KeyEventFlag::command))
                            == 0;
                        const bool ours = key == 36 || key == 76 || key == 53;
                        const bool expectUsed = aimed && !recording && bare && ours;
                        const bool expectAdvance = expectUsed && key != 53 && !completing;
                        const bool expectClose = expectUsed && key == 53 && !completing;
                        SCOPED_TRACE(testing::Message() << "key " << key << " flags " << flags << " aimed " << aimed
                                                        << " recording " << recording << " completing " << completing);
                        EXPECT_EQ(used, expectUsed);
                        EXPECT_EQ(model.path().size(), pathBefore + (expectAdvance ? 1 : 0));
                        EXPECT_EQ(finishes, finishesBefore);
                        EXPECT_EQ(closes, expectClose ? 1 : 0);
                        ++cases;
                    }
                }
            }
        }
    }
    EXPECT_EQ(cases, 5 * 9 * 8);
}

TEST(OnboardingKeyMonitor, ReturnOnTheFinalStepFinishesAndAGoneModelPassesEverything)
{
    OnboardingModel model;
    int finishes = 0;
    model.finish = [&] { ++finishes; };
    model.showWelcome();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(OnboardingKeyMonitor::handleKey(&model, 36, 0, true));
    }
    ASSERT_EQ(model.currentStep(), OnboardingStep::finalStep);
    EXPECT_TRUE(OnboardingKeyMonitor::handleKey(&model, 76, 0, true));
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(model.isCompleting());
    EXPECT_FALSE(OnboardingKeyMonitor::handleKey(nullptr, 36, 0, true));
}

} // namespace
} // namespace brenlux
