// The error announcement as an assistive technology receives it: Qt's accessibility bridge is
// switched on the way a desktop does it (an accessibility bus launcher on the session bus says
// a screen reader is on), and the events Qt then hands on are recorded in place of the
// bridge's own delivery.
#include "QmlHarness.h"

#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"
#include "panels/PanelErrors.h"

#include <QAccessible>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QQuickItem>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace brenlux;
using brenlux::test::QmlHarness;

namespace {

struct SeenEvent {
    QAccessible::Event type;
    QObject* object;
    QString name;
};
std::vector<SeenEvent> seenEvents;

void recordEvent(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    seenEvents.push_back({event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString()});
}

// The desktop's accessibility bus launcher as Qt finds it on the session bus: "org.a11y.Bus"
// saying that a screen reader is on and naming the bus to talk on (here the same bus). It
// answers from a thread of its own, because Qt reads its status with blocking calls from the
// main thread.
class AccessibilityBusAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

public:
    AccessibilityBusAdaptor(QObject* host, QString address)
        : QDBusAbstractAdaptor(host)
        , m_address(std::move(address))
    {
    }

public slots:
    QString GetAddress() const { return m_address; }

private:
    QString m_address;
};

class AccessibilityStatusAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ isEnabled)
    Q_PROPERTY(bool ScreenReaderEnabled READ isEnabled)

public:
    explicit AccessibilityStatusAdaptor(QObject* host)
        : QDBusAbstractAdaptor(host)
    {
    }
    bool isEnabled() const { return true; }
};

class AccessibilityBusLauncher {
public:
    explicit AccessibilityBusLauncher(const QString& address)
    {
        m_thread.start();
        QObject* host = new QObject;
        host->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            host,
            [this, host, address] {
                new AccessibilityBusAdaptor(host, address);
                new AccessibilityStatusAdaptor(host);
                QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("a11y-launcher"));
                m_serving = bus.registerObject(QStringLiteral("/org/a11y/bus"), host, QDBusConnection::ExportAdaptors)
                    && bus.registerService(QStringLiteral("org.a11y.Bus"));
                m_host = host;
            },
            Qt::BlockingQueuedConnection);
    }
    ~AccessibilityBusLauncher()
    {
        QMetaObject::invokeMethod(
            m_host,
            [this] {
                QDBusConnection::disconnectFromBus(QStringLiteral("a11y-launcher"));
                delete m_host;
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool isServing() const { return m_serving; }

private:
    QThread m_thread;
    QObject* m_host = nullptr;
    bool m_serving = false;
};

TEST(AccessibilityLayer, ErrorAnnouncementReachesAnAssistiveTechnology)
{
    brenlux::test::PrivateBus bus;
    if (!bus.isRunning()) {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    AccessibilityBusLauncher launcher(bus.address());
    ASSERT_TRUE(launcher.isServing());
    // Before Qt first asks for its accessibility bridge, which looks for the launcher on the
    // session bus when it starts.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&recordEvent);
    ASSERT_TRUE(brenlux::test::waitUntil([] { return QAccessible::isActive(); }))
        << "Qt did not switch its accessibility bridge on";

    QmlHarness h;
    QQuickItem* root = h.load(QStringLiteral(R"(import QtQuick
Item {
    width: 300; height: 100
    Item { objectName: "announcer"; Accessible.role: Accessible.AlertMessage }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* target = h.find("announcer");
    const auto eventsOnTarget = [&] {
        std::vector<SeenEvent> onTarget;
        for (const SeenEvent& event : seenEvents) {
            if (event.object == target) {
                onTarget.push_back(event);
            }
        }
        return onTarget;
    };
    seenEvents.clear();
    PanelErrorAnnouncer announcer(target);
    announcer.announce(PanelErrorAlertContent {"Calendar access is off", PanelErrorDestination::calendar});
    const std::vector<SeenEvent> announced = eventsOnTarget();
    announcer.announce(PanelErrorAlertContent {"Calendar access is off", PanelErrorDestination::calendar});
    const std::vector<SeenEvent> afterRepeat = eventsOnTarget();
    QAccessible::installUpdateHandler(previous);

    // The name changes to the message, then the alert is raised, carrying it.
    ASSERT_GE(announced.size(), 2u);
    EXPECT_EQ(announced.front().type, QAccessible::NameChanged);
    EXPECT_EQ(announced.back().type, QAccessible::Alert);
    for (const SeenEvent& event : announced) {
        EXPECT_EQ(event.name, "Error: Calendar access is off");
    }
    EXPECT_EQ(std::count_if(announced.begin(), announced.end(),
                            [](const SeenEvent& event) { return event.type == QAccessible::Alert; }),
              1);
    EXPECT_EQ(afterRepeat.size(), announced.size()) << "the same error again is not announced again";
}

} // namespace

#include "AccessibilityX11Test.moc"
