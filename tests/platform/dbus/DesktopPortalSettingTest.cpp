#include "platform/dbus/DesktopPortalSetting.h"

#include "support/FakeDesktopPortal.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using brenlux::DesktopPortalSetting;
using brenlux::test::FakeDesktopPortal;
using brenlux::test::PrivateBus;
using brenlux::test::waitUntil;

namespace {

const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Lets the bus deliver whatever is under way before checking that nothing arrived.
void settle()
{
    waitUntil([] { return false; }, 150);
}

void sendSettingChanged(QDBusConnection& from, const QString& group, const QString& key, const QVariant& value)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    from.send(signal);
}

TEST(DesktopPortalSetting, ReadsTheValueThenFollowsItsChanges)
{
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    FakeDesktopPortal portal(bus.connect("portal"));
    ASSERT_TRUE(portal.isServing());
    portal.set(kGroup, kKey, QVariant::fromValue(1u));

    // The first reader of the process: the signal's argument types are not known to D-Bus yet.
    DesktopPortalSetting setting(bus.connect("reader"), kGroup, kKey);
    QSignalSpy changed(&setting, &DesktopPortalSetting::changed);
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(setting.value(), QVariant::fromValue(1u)) << "the portal's double variant is unwrapped";

    portal.change(kGroup, kKey, QVariant::fromValue(2u));
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }));
    EXPECT_EQ(setting.value(), QVariant::fromValue(2u));
    EXPECT_EQ(changed.at(1).at(0).value<QVariant>(), QVariant::fromValue(2u));

    // Other settings, and the same value again, are not announced.
    portal.change(kGroup, QStringLiteral("accent-color"), QVariant::fromValue(1u));
    portal.change(QStringLiteral("org.gnome.desktop.interface"), kKey, QVariant::fromValue(1u));
    portal.change(kGroup, kKey, QVariant::fromValue(2u));
    settle();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(setting.value(), QVariant::fromValue(2u));
}

TEST(DesktopPortalSetting, HearsOnlyThePortalItself)
{
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    FakeDesktopPortal portal(bus.connect("portal"));
    ASSERT_TRUE(portal.isServing());
    portal.set(kGroup, kKey, QVariant::fromValue(0u));
    DesktopPortalSetting setting(bus.connect("reader"), kGroup, kKey);
    QSignalSpy changed(&setting, &DesktopPortalSetting::changed);
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));

    QDBusConnection other = bus.connect("another-peer");
    sendSettingChanged(other, kGroup, kKey, QVariant::fromValue(1u));
    settle();
    EXPECT_EQ(changed.count(), 1) << "a signal from another peer must not count";
    EXPECT_EQ(setting.value(), QVariant::fromValue(0u));
}

TEST(DesktopPortalSetting, WithoutAValueStaysUnknown)
{
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    {
        // No portal on the bus at all.
        DesktopPortalSetting setting(bus.connect("alone"), kGroup, kKey);
        QSignalSpy changed(&setting, &DesktopPortalSetting::changed);
        settle();
        EXPECT_EQ(changed.count(), 0);
        EXPECT_FALSE(setting.value().isValid());
    }
    // A portal without the setting answers NotFound.
    FakeDesktopPortal portal(bus.connect("portal"));
    ASSERT_TRUE(portal.isServing());
    DesktopPortalSetting setting(bus.connect("reader"), kGroup, kKey);
    QSignalSpy changed(&setting, &DesktopPortalSetting::changed);
    settle();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(setting.value().isValid());
    // It arrives later.
    portal.change(kGroup, kKey, QVariant::fromValue(1u));
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(setting.value(), QVariant::fromValue(1u));
}

} // namespace
