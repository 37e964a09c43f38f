#include "app/StartupChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace brenlux;

// The xcb platform is chosen on a Wayland session unless another platform was asked for.
TEST(StartupChecks, AWaylandSessionTakesXWaylandUnlessAnotherPlatformIsAsked)
{
    struct Case {
        const char* name;
        std::optional<QString> waylandDisplay;
        std::optional<QString> platform;
        bool expected;
    };
    const std::vector<Case> cases {
        {"an X11 session", std::nullopt, std::nullopt, false},
        {"an empty WAYLAND_DISPLAY", QString(), std::nullopt, false},
        {"a Wayland session", QStringLiteral("wayland-0"), std::nullopt, true},
        {"a Wayland session asking for Wayland", QStringLiteral("wayland-0"), QStringLiteral("wayland"), true},
        {"... for a Wayland variant", QStringLiteral("wayland-0"), QStringLiteral("wayland-egl"), true},
        {"a Wayland session asking for xcb", QStringLiteral("wayland-0"), QStringLiteral("xcb"), true},
        {"the offscreen platform of tests", QStringLiteral("wayland-0"), QStringLiteral("offscreen"), false},
        {"an empty QT_QPA_PLATFORM", QStringLiteral("wayland-0"), QString(), true},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        if (c.waylandDisplay) {
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), *c.waylandDisplay);
        }
        if (c.platform) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), *c.platform);
        }
        EXPECT_EQ(StartupChecks::choosesXWayland(environment), c.expected) << c.name;
    }
}

} // namespace
