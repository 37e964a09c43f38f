#include "core/AppPaths.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(AppPaths, FollowTheXdgVariablesOfThePrivateTestHome)
{
    const QString home = brenlux::test::privateHome();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(brenlux::AppPaths::homeDir(), home);
    EXPECT_EQ(brenlux::AppPaths::configDir(), home + QStringLiteral("/.config/brenlux"));
    EXPECT_EQ(brenlux::AppPaths::dataDir(), home + QStringLiteral("/.local/share/Brenlux"));
}

TEST(AppPaths, RelativeXdgValueIsIgnored)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/place");
    EXPECT_EQ(brenlux::AppPaths::dataDir(), brenlux::test::privateHome() + QStringLiteral("/.local/share/Brenlux"));
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
