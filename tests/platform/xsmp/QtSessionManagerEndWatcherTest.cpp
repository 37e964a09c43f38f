// The XSMP ending watcher in a real Qt client (a child process on the xcb platform of the
// test's Xvfb display), talking to a real session manager built on libSM in this process.
#include "XsmpTestManager.h"

#include "support/TestEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <X11/SM/SM.h>

#include <gtest/gtest.h>

using brenlux::test::waitUntil;
using brenlux::test::XsmpTestManager;

namespace {

constexpr int kTimeoutMs = 20000;

class XsmpSessionEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.isListening()) << manager.errorText().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(manager.networkIds()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(BRENLUX_XSMP_PROBE), {});
        ASSERT_TRUE(probe.waitForStarted(kTimeoutMs)) << probe.errorString().toStdString();
        ASSERT_TRUE(waitUntil([this] { return hasLine("ready"); }, kTimeoutMs)) << output().toStdString();
        // Qt registers while the application is made, before "ready".
        ASSERT_NE(manager.client(), nullptr);
        ASSERT_TRUE(manager.client()->registered);
    }

    void TearDown() override
    {
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished(kTimeoutMs);
        }
        manager.dropClients();
    }

    // Everything the probe printed so far. A line printed before the probe answered the
    // session manager is already in the pipe when the answer arrives; this reads it.
    QByteArray output()
    {
        while (probe.waitForReadyRead(50)) {
        }
        m_output += probe.readAllStandardOutput();
        return m_output;
    }

    bool hasLine(const char* line)
    {
        return output().split('\n').contains(QByteArray(line));
    }

    int count(const QByteArray& prefix)
    {
        int found = 0;
        for (const QByteArray& line : output().split('\n')) {
            found += line.startsWith(prefix) ? 1 : 0;
        }
        return found;
    }

    int endings() { return count("ending "); }

    // Sends a save-yourself and waits for the client's SaveYourselfDone; answers its success.
    bool save(int saveType, bool shutdown, int interactStyle, bool fast = false)
    {
        XsmpTestManager::Client* client = manager.client();
        const qsizetype before = client->savesDone.size();
        manager.saveYourself(saveType, shutdown, interactStyle, fast);
        EXPECT_TRUE(waitUntil([&] { return client->savesDone.size() > before; }, kTimeoutMs));
        return client->savesDone.size() > before && client->savesDone.last();
    }

    int restartStyleHint()
    {
        const QList<QByteArray> values = manager.client()->properties.value(SmRestartStyleHint);
        if (values.isEmpty() || values.first().isEmpty()) {
            return -1;
        }
        // A CARD8; Qt sends it in the bytes of an int (little-endian here).
        return static_cast<unsigned char>(values.first().at(0));
    }

    XsmpTestManager& manager = XsmpTestManager::instance();
    QProcess probe;

private:
    QByteArray m_output;
};

TEST_F(XsmpSessionEndTest, TheFirstSaveAndCheckpointsAreNotEndings)
{
    // What every session manager sends a client that has just registered.
    EXPECT_TRUE(save(SmSaveLocal, false, SmInteractStyleNone));
    EXPECT_EQ(restartStyleHint(), SmRestartNever) << "the app starts by its own autostart entry";

    struct Checkpoint {
        int saveType;
        int interactStyle;
    };
    const Checkpoint checkpoints[] = {
        {SmSaveBoth, SmInteractStyleAny},
        {SmSaveGlobal, SmInteractStyleNone},
        {SmSaveLocal, SmInteractStyleErrors},
    };
    for (const Checkpoint& checkpoint : checkpoints) {
        SCOPED_TRACE(checkpoint.saveType);
        EXPECT_TRUE(save(checkpoint.saveType, false, checkpoint.interactStyle));
        manager.saveComplete();
    }

    EXPECT_EQ(endings(), 0) << output().toStdString();
    // Qt asks the app to commit its data on the checkpoints that save both or global state:
    // the watcher saw those requests and told them from an ending.
    EXPECT_EQ(count("commit"), 2) << output().toStdString();
    EXPECT_EQ(manager.client()->interactRequests, 0);
    EXPECT_EQ(restartStyleHint(), SmRestartNever);
}

TEST_F(XsmpSessionEndTest, EachShutdownIsOneEndingAnsweredAtOnce)
{
    EXPECT_TRUE(save(SmSaveLocal, false, SmInteractStyleNone));

    // Qt emits commitDataRequest, saveStateRequest or both depending on the kind of save;
    // every shutdown is one ending. Each is called off before the next.
    struct Shutdown {
        int saveType;
        int interactStyle;
        bool fast;
    };
    const Shutdown shutdowns[] = {
        {SmSaveBoth, SmInteractStyleAny, false},
        {SmSaveGlobal, SmInteractStyleErrors, false},
        {SmSaveLocal, SmInteractStyleNone, true},
        {SmSaveBoth, SmInteractStyleNone, true},
    };
    int expected = 0;
    for (const Shutdown& shutdown : shutdowns) {
        SCOPED_TRACE(shutdown.saveType);
        EXPECT_TRUE(save(shutdown.saveType, true, shutdown.interactStyle, shutdown.fast))
            << "the logout must not be held or called off";
        ++expected;
        EXPECT_EQ(endings(), expected) << output().toStdString();
        manager.shutdownCancelled();
        // A checkpoint between two shutdowns is still no ending.
        EXPECT_TRUE(save(SmSaveBoth, false, SmInteractStyleAny));
        manager.saveComplete();
        EXPECT_EQ(endings(), expected);
    }

    EXPECT_EQ(manager.client()->interactRequests, 0) << "the app asked the user something during the logout";
    EXPECT_EQ(manager.client()->cancelledShutdowns, 0);
    EXPECT_FALSE(hasLine("window hidden")) << "the save closed the app's window";
    EXPECT_EQ(restartStyleHint(), SmRestartNever);
}

TEST_F(XsmpSessionEndTest, TheEndingGoesOnToDieWithoutAnotherEnding)
{
    EXPECT_TRUE(save(SmSaveLocal, false, SmInteractStyleNone));
    EXPECT_TRUE(save(SmSaveBoth, true, SmInteractStyleAny));
    EXPECT_EQ(endings(), 1);

    manager.die();
    ASSERT_TRUE(waitUntil([this] { return probe.state() == QProcess::NotRunning; }, kTimeoutMs));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_TRUE(hasLine("quit"));
    EXPECT_EQ(endings(), 1) << output().toStdString();
    EXPECT_TRUE(waitUntil([this] { return manager.client()->closed; }, kTimeoutMs))
        << "the client leaves the session cleanly";
}

} // namespace
