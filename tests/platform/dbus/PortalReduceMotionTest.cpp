#include "platform/dbus/PortalReduceMotionSetting.h"

#include "support/FakeDesktopPortal.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using brenlux::PortalReduceMotionSetting;
using brenlux::test::FakeDesktopPortal;
using brenlux::test::PrivateBus;

namespace {

const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

TEST(PortalReduceMotionSetting, FollowsEnableAnimations)
{
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    FakeDesktopPortal portal(bus.connect("portal-service"));
    ASSERT_TRUE(portal.isServing());

    // No such setting: reduced motion is off.
    {
        PortalReduceMotionSetting absent(bus.connect("reader-absent"), nullptr);
        brenlux::test::waitUntil([] { return false; }, 200);
        EXPECT_FALSE(absent.reduceMotion());
    }

    portal.set(kGroup, kKey, false);
    PortalReduceMotionSetting setting(bus.connect("reader"), nullptr);
    QSignalSpy changed(&setting, &PortalReduceMotionSetting::changed);
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return changed.count() == 1; }));
    EXPECT_TRUE(setting.reduceMotion()) << "animations off means reduced motion";

    portal.change(kGroup, kKey, true);
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return changed.count() == 2; }));
    EXPECT_FALSE(setting.reduceMotion());
    portal.change(kGroup, kKey, true);
    brenlux::test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(changed.count(), 2) << "an unchanged value is not announced";
}

TEST(PortalReduceMotionSetting, NoPortalMeansOff)
{
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    PortalReduceMotionSetting setting(bus.connect("reader-alone"), nullptr);
    EXPECT_FALSE(setting.reduceMotion());
}

} // namespace
