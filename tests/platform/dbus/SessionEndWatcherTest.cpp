#include "platform/dbus/SessionEndWatcher.h"

#include "../FakeLogind.h"
#include "../FakeSessionManager.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace brenlux;
using brenlux::test::FakeClient;
using brenlux::test::FakeLogind;
using brenlux::test::FakeSessionManager;
using brenlux::test::waitUntil;

namespace {

class SessionEndWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        services = bus.connect(QStringLiteral("services"));
        ASSERT_TRUE(services.isConnected());
    }

    void offerLogind()
    {
        ASSERT_TRUE(services.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.login1")));
    }

    void offerSessionManager()
    {
        ASSERT_TRUE(services.registerObject(QStringLiteral("/org/gnome/SessionManager"), &manager,
                                            QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(services.registerObject(QStringLiteral("/org/gnome/SessionManager/Client7"), &client,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(services.registerService(QStringLiteral("org.gnome.SessionManager")));
    }

    std::unique_ptr<SessionEndWatcher> makeWatcher(int* endings)
    {
        const QDBusConnection own = bus.connect(QStringLiteral("watcher"));
        auto watcher = std::make_unique<SessionEndWatcher>(own, own, QStringLiteral("com.dorvalmenkite.brenlux"));
        QObject::connect(watcher.get(), &SessionEndNotifying::sessionEnding, [endings] { ++*endings; });
        return watcher;
    }

    brenlux::test::PrivateBus bus;
    QDBusConnection services{QString()};
    FakeLogind logind;
    FakeSessionManager manager;
    FakeClient client;
};

TEST_F(SessionEndWatcherTest, PowerOffIsReportedOnceUnderADelayInhibitorThatIsThenReleased)
{
    offerLogind();
    int endings = 0;
    auto watcher = makeWatcher(&endings);
    watcher->start();
    ASSERT_TRUE(waitUntil([&] { return watcher->holdsShutdownInhibitor(); }));
    ASSERT_EQ(logind.calls.size(), 1);
    EXPECT_TRUE(logind.calls.first().startsWith(QStringLiteral("shutdown|Brenlux|")));
    EXPECT_TRUE(logind.calls.first().endsWith(QStringLiteral("|delay")));
    EXPECT_TRUE(waitUntil([&] { return logind.isHeld(0); }));

    // The receiver works while the inhibitor is still held.
    bool heldDuringEnding = false;
    QObject::connect(watcher.get(), &SessionEndNotifying::sessionEnding, [&] { heldDuringEnding = logind.isHeld(0); });
    emit logind.PrepareForShutdown(true);
    ASSERT_TRUE(waitUntil([&] { return endings == 1; }));
    EXPECT_TRUE(heldDuringEnding);
    EXPECT_TRUE(waitUntil([&] { return !logind.isHeld(0); }));
    EXPECT_FALSE(watcher->holdsShutdownInhibitor());

    emit logind.PrepareForShutdown(true);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(endings, 1);

    // A cancelled shutdown: a new inhibitor, and the next one counts again.
    emit logind.PrepareForShutdown(false);
    ASSERT_TRUE(waitUntil([&] { return watcher->holdsShutdownInhibitor(); }));
    EXPECT_EQ(logind.calls.size(), 2);
    emit logind.PrepareForShutdown(true);
    EXPECT_TRUE(waitUntil([&] { return endings == 2; }));
}

TEST_F(SessionEndWatcherTest, SignalsFromOtherPeersAreIgnored)
{
    offerLogind();
    int endings = 0;
    auto watcher = makeWatcher(&endings);
    watcher->start();
    ASSERT_TRUE(waitUntil([&] { return watcher->holdsShutdownInhibitor(); }));
    QDBusConnection intruder = bus.connect(QStringLiteral("intruder"));
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForShutdown"));
    forged << true;
    ASSERT_TRUE(intruder.send(forged));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(endings, 0);
    EXPECT_TRUE(watcher->holdsShutdownInhibitor());
}

TEST_F(SessionEndWatcherTest, TheSessionManagersQueryIsTheEndingAndIsAnswered)
{
    offerSessionManager();
    qputenv("DESKTOP_AUTOSTART_ID", "startup-42");
    int endings = 0;
    int stops = 0;
    auto watcher = makeWatcher(&endings);
    QObject::connect(watcher.get(), &SessionEndWatcher::stopRequested, [&] { ++stops; });
    watcher->start();
    ASSERT_TRUE(waitUntil([&] { return !watcher->clientPath().isEmpty(); }));
    EXPECT_EQ(manager.registrations, QStringList{QStringLiteral("com.dorvalmenkite.brenlux|startup-42")});
    EXPECT_FALSE(qEnvironmentVariableIsSet("DESKTOP_AUTOSTART_ID"));

    emit client.QueryEndSession(0);
    ASSERT_TRUE(waitUntil([&] { return endings == 1 && client.responses.size() == 1; }));
    emit client.EndSession(0);
    ASSERT_TRUE(waitUntil([&] { return client.responses.size() == 2; }));
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(client.responses, (QStringList{QStringLiteral("ok|"), QStringLiteral("ok|")}));

    emit client.CancelEndSession();
    emit client.QueryEndSession(1);
    EXPECT_TRUE(waitUntil([&] { return endings == 2; }));
    emit client.Stop();
    EXPECT_TRUE(waitUntil([&] { return stops == 1; }));
}

TEST_F(SessionEndWatcherTest, WithoutEitherServiceNothingHappens)
{
    int endings = 0;
    auto watcher = makeWatcher(&endings);
    watcher->start();
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(watcher->holdsShutdownInhibitor());
    EXPECT_TRUE(watcher->clientPath().isEmpty());
    EXPECT_EQ(endings, 0);
}

} // namespace
