#include "app/UnixSignalQuitter.h"
#include "io/instance/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace brenlux;

TEST(SingleInstance, ASecondInstanceReachesTheFirstWithReopen)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("app.lock"));
    const QString server = dir.filePath(QStringLiteral("app.socket"));
    SingleInstance first(lock, server);
    ASSERT_EQ(first.start(), SingleInstance::Role::primary);
    EXPECT_TRUE(first.isListening());
    int reopens = 0;
    QObject::connect(&first, &SingleInstance::reopenRequested, [&] { ++reopens; });

    SingleInstance second(lock, server);
    EXPECT_EQ(second.start(1000), SingleInstance::Role::secondary);
    EXPECT_TRUE(test::waitUntil([&] { return reopens == 1; }, 3000));

    // Anything but the one request is ignored.
    QLocalSocket stranger;
    stranger.connectToServer(server);
    ASSERT_TRUE(stranger.waitForConnected(1000));
    stranger.write("open /etc/passwd\n");
    stranger.flush();
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(reopens, 1);
}

TEST(SingleInstance, AStaleSocketFileDoesNotBlockTheNextHolder)
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("app.socket"));
    QFile stale(server);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance instance(dir.filePath(QStringLiteral("app.lock")), server);
    EXPECT_EQ(instance.start(), SingleInstance::Role::primary);
    EXPECT_TRUE(instance.isListening());
}

TEST(UnixSignalQuitter, ReportsTheSignalOnTheMainThread)
{
    UnixSignalQuitter quitter;
    quitter.quitsApplication = false;
    ASSERT_TRUE(quitter.install({SIGHUP}));
    std::vector<int> received;
    QObject::connect(&quitter, &UnixSignalQuitter::signalReceived, [&](int number) { received.push_back(number); });
    ::raise(SIGHUP);
    EXPECT_TRUE(test::waitUntil([&] { return !received.empty(); }, 2000));
    EXPECT_EQ(received, std::vector<int> {SIGHUP});
    std::signal(SIGHUP, SIG_DFL);
}

} // namespace
