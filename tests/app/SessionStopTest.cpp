// The real brenlux on a private session bus whose session manager registers it: the manager's
// Stop quits the app through its quit steps, as the Quit command does.
#include "app/BrenluxProcess.h"
#include "platform/FakeSessionManager.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"

#include <QDBusConnection>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

constexpr int kWaitMs = 20000;

TEST(SessionStop, TheSessionManagersStopQuitsThroughTheQuitSteps)
{
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection services = bus.connect(QStringLiteral("services"));
    test::FakeSessionManager manager;
    test::FakeClient client;
    ASSERT_TRUE(services.registerObject(QStringLiteral("/org/gnome/SessionManager"), &manager,
                                        QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(services.registerObject(QStringLiteral("/org/gnome/SessionManager/Client7"), &client,
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(services.registerService(QStringLiteral("org.gnome.SessionManager")));

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = test::privateAppEnvironment(home.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess app;
    QByteArray errors;
    ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
    ASSERT_TRUE(test::startBrenlux(app, QStringLiteral(BRENLUX_EXECUTABLE), environment, errors, kWaitMs))
        << errors.constData();
    ASSERT_TRUE(test::waitUntil([&] { return manager.registrations.size() == 1; }, kWaitMs));

    // The app listens for Stop once the registration's answer reached it; until it quits, the
    // manager says it again.
    const bool quit = test::waitUntil(
        [&] {
            emit client.Stop();
            return test::waitUntil([&] { return app.state() == QProcess::NotRunning; }, 300);
        },
        kWaitMs);
    errors += app.readAllStandardError();
    EXPECT_TRUE(quit);
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_TRUE(errors.contains("the session manager asks to quit"));
    EXPECT_TRUE(errors.contains("app: quitting"));
    test::stopBrenlux(app, errors, ::testing::Test::HasFailure());
}

} // namespace
