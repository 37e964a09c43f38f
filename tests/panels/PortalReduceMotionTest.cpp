#include "panels/ReduceMotionSource.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using brenlux::PortalReduceMotionSetting;

namespace {

// A private session bus for the test: dbus-daemon with its address on stdout.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address"});
        if (m_daemon.waitForStarted(3000) && m_daemon.waitForReadyRead(3000)) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        }
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    bool isRunning() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString& name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// The portal's Settings interface holding one value.
class FakePortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    std::optional<bool> enableAnimations;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group != "org.gnome.desktop.interface" || key != "enable-animations" || !enableAnimations) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal's Read answers a variant inside a variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*enableAnimations)));
    }

public:
    QDBusConnection* m_bus = nullptr;
    void change(bool enable)
    {
        enableAnimations = enable;
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         "org.freedesktop.portal.Settings", "SettingChanged");
        signal << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations")
               << QVariant::fromValue(QDBusVariant(enable));
        m_bus->send(signal);
    }
};

TEST(PortalReduceMotionSetting, FollowsEnableAnimations)
{
    PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    QDBusConnection service = bus.connect("portal-service");
    FakePortal portal;
    portal.m_bus = &service;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));

    // No such setting: reduced motion is off.
    {
        PortalReduceMotionSetting absent(bus.connect("reader-absent"), nullptr);
        brenlux::test::waitUntil([] { return false; }, 200);
        EXPECT_FALSE(absent.reduceMotion());
    }

    portal.enableAnimations = false;
    PortalReduceMotionSetting setting(bus.connect("reader"), nullptr);
    QSignalSpy changed(&setting, &PortalReduceMotionSetting::changed);
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return changed.count() == 1; }));
    EXPECT_TRUE(setting.reduceMotion()) << "animations off means reduced motion";

    portal.change(true);
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return changed.count() == 2; }));
    EXPECT_FALSE(setting.reduceMotion());
    portal.change(true);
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

#include "PortalReduceMotionTest.moc"
