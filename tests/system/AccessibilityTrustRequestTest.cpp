#include "fakes/InMemoryPreferenceStore.h"
#include "system/AccessibilityTrustRequest.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

TEST(AccessibilityTrustRequest, AsksTheSystemOncePerUserThenOpensTheSettings)
{
    struct Case {
        const char* name;
        bool trusted;
        bool askedBefore;
        bool byUser; // request() rather than askOnce()
        int systemAsks;
        int settingsOpened;
    };
    const std::vector<Case> cases {
        {"first request", false, false, true, 1, 0},
        {"request after asking", false, true, true, 0, 1},
        {"request while trusted", true, false, true, 0, 1},
        {"panel opening, never asked", false, false, false, 1, 0},
        {"panel opening after asking", false, true, false, 0, 0},
        {"panel opening while trusted", true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::InMemoryPreferenceStore defaults;
        if (c.askedBefore) {
            defaults.setBool("askedAccessibilityForTabs", true);
        }
        int systemAsks = 0;
        int settingsOpened = 0;
        AccessibilityTrustRequest request(defaults);
        request.isTrusted = [&] { return c.trusted; };
        request.askSystem = [&] {
            EXPECT_TRUE(request.asked()); // recorded before the system is asked
            ++systemAsks;
        };
        request.openSettings = [&] { ++settingsOpened; };
        if (c.byUser) {
            request.request();
        } else {
            EXPECT_EQ(request.askOnce(), c.systemAsks == 1);
        }
        EXPECT_EQ(systemAsks, c.systemAsks);
        EXPECT_EQ(settingsOpened, c.settingsOpened);
        EXPECT_EQ(request.asked(), c.askedBefore || c.systemAsks == 1);
    }
}

TEST(AccessibilityTrustRequest, TheSecondRequestOpensTheSettings)
{
    test::InMemoryPreferenceStore defaults;
    QStringList calls;
    AccessibilityTrustRequest request(defaults);
    request.isTrusted = [] { return false; };
    request.askSystem = [&] { calls << "ask"; };
    request.openSettings = [&] { calls << "settings"; };
    request.askOnce();
    request.askOnce();
    request.request();
    EXPECT_EQ(calls, (QStringList {"ask", "settings"}));
    EXPECT_EQ(defaults.values.value("askedAccessibilityForTabs"), QVariant(true));
}

} // namespace
