#include "platform/dbus/AtSpiAccessibility.h"

#include "support/PrivateBus.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::PrivateBus;

namespace {

// Stands in for the desktop's accessibility bus launcher: the IsEnabled switch of org.a11y.Status.
class FakeA11yStatus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ isEnabled WRITE setEnabled)
public:
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }
    bool enabled = false;
};

TEST(AtSpiAccessibility, TrustFollowsTheAccessibilityBusSwitch)
{
    PrivateBus bus {PrivateBus::Activation::none};
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection service = QDBusConnection::connectToBus(bus.address(), "a11y-service");
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "a11y-client");
    ASSERT_TRUE(service.isConnected());

    // No accessibility service on the bus: not trusted, and asking cannot help.
    AtSpiAccessibility accessibility(client);
    EXPECT_FALSE(accessibility.isTrusted());
    EXPECT_FALSE(accessibility.requestTrust());

    // The service answers from its own thread, as a separate process would while the client blocks.
    QThread serviceThread;
    FakeA11yStatus status;
    status.moveToThread(&serviceThread);
    serviceThread.start();
    ASSERT_TRUE(service.registerObject("/org/a11y/bus", &status, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(service.registerService("org.a11y.Bus")) << qPrintable(service.lastError().message());
    EXPECT_FALSE(accessibility.isTrusted());
    EXPECT_TRUE(accessibility.requestTrust());
    EXPECT_TRUE(status.enabled);
    EXPECT_TRUE(accessibility.isTrusted());

    service.unregisterObject("/org/a11y/bus");
    serviceThread.quit();
    serviceThread.wait();
    QDBusConnection::disconnectFromBus("a11y-service");
    QDBusConnection::disconnectFromBus("a11y-client");

    EXPECT_EQ(AtSpiAccessibility::status(true, false), PermissionStatus::allowed);
    EXPECT_EQ(AtSpiAccessibility::status(false, true), PermissionStatus::notAllowed);
    EXPECT_EQ(AtSpiAccessibility::status(false, false), PermissionStatus::notRequested);
}

} // namespace

#include "AtSpiAccessibilityTest.moc"
