#include "system/AtSpiAccessibility.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace brenlux;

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

// A private session bus for this test, ended with it.
class PrivateBus {
public:
    PrivateBus()
    {
        // No service directories: nothing installed on the machine gets activated on this bus.
        m_config.open();
        m_config.write("<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
        m_config.flush();
        m_daemon.start("dbus-daemon", {"--config-file=" + m_config.fileName(), "--nofork", "--print-address"});
        if (m_daemon.waitForStarted(3000) && m_daemon.waitForReadyRead(3000)) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        }
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(2000);
    }
    QString address() const { return m_address; }

private:
    QTemporaryFile m_config;
    QProcess m_daemon;
    QString m_address;
};

TEST(AtSpiAccessibility, TrustFollowsTheAccessibilityBusSwitch)
{
    PrivateBus bus;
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
