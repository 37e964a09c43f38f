// The real brenlux under the test's X session manager, with two test clients running: a
// shutdown keeps both as the last session, and the next start lists and offers it.
#include "../platform/xsmp/XsmpTestManager.h"
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "persistence/LastSession.h"
#include "platform/x11/X11TestClients.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QFile>
#include <QTemporaryDir>

#include <X11/SM/SM.h>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::XsmpTestManager;

constexpr int kWaitMs = 20000;

void writeEntry(const QString& folder, const QString& id, const QString& name, const QString& wmClass)
{
    QFile file(folder + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" --title \"%1 window\" --class %3\n")
                   .arg(name, QStringLiteral(BRENLUX_X11_TEST_CLIENT), wmClass)
                   .toUtf8());
}

class LastSessionXsmp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.isListening()) << m_manager.errorText().toStdString();
        ASSERT_TRUE(m_home.isValid());
        m_environment = test::privateAppEnvironment(m_home.path());
        const QString applications = m_home.path() + QStringLiteral("/data/applications");
        ASSERT_TRUE(QDir().mkpath(applications));
        writeEntry(applications, QStringLiteral("testmail"), QStringLiteral("Test Mail"), QStringLiteral("testmail,TestMail"));
        writeEntry(applications, QStringLiteral("testeditor"), QStringLiteral("Test Editor"),
                   QStringLiteral("testeditor,Editor"));
    }

    void TearDown() override
    {
        test::stopBrenlux(m_app, m_errors, HasFailure());
        m_manager.dropClients();
    }

    // Starts brenlux as the session manager's client and waits until it has registered.
    void startUnderManager()
    {
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(m_manager.networkIds()));
        ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), environment, m_errors, kWaitMs))
            << m_errors.constData();
        ASSERT_TRUE(test::waitUntil([&] { return m_manager.client() != nullptr && m_manager.client()->registered; },
                                    kWaitMs));
    }

    // Sends a save-yourself and waits for the app's answer.
    bool save(bool shutdown)
    {
        XsmpTestManager::Client* client = m_manager.client();
        const qsizetype before = client->savesDone.size();
        m_manager.saveYourself(SmSaveLocal, shutdown, SmInteractStyleNone);
        return test::waitUntil([&] { return client->savesDone.size() > before; }, kWaitMs) && client->savesDone.last();
    }

    std::optional<LastSession> storedSession() const
    {
        UserDefaultsPreferenceStore store(m_home.path() + QStringLiteral("/config/brenlux/defaults.json"));
        return LastSession::decode(store.object(QString::fromLatin1(kLastSessionKey)).toByteArray());
    }

    QVariant offerPending() const
    {
        UserDefaultsPreferenceStore store(m_home.path() + QStringLiteral("/config/brenlux/defaults.json"));
        return store.object(QString::fromLatin1(kLastSessionOfferPendingKey));
    }

    XsmpTestManager& m_manager = XsmpTestManager::instance();
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    test::X11Probe m_probe {test::x11Session().display()};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcess m_app;
    QByteArray m_errors;
};

TEST_F(LastSessionXsmp, AShutdownKeepsTheRunningAppsForTheNextStart)
{
    m_clients.spawn({"--title", "Test Mail window", "--class", "testmail,TestMail"});
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient("Test Mail window") != 0; }, kWaitMs));
    m_clients.spawn({"--title", "Test Editor window", "--class", "testeditor,Editor"});
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient("Test Editor window") != 0; }, kWaitMs));
    startUnderManager();

    // A checkpoint keeps nothing; the shutdown keeps both apps and leaves the offer pending.
    ASSERT_TRUE(save(false));
    EXPECT_FALSE(storedSession());
    ASSERT_TRUE(save(true));
    const auto session = storedSession();
    ASSERT_TRUE(session) << m_errors.constData();
    QStringList ids;
    for (const LastSession::App& app : session->apps) {
        ids << app.bundleIdentifier;
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList {"testeditor", "testmail"}));
    EXPECT_EQ(offerPending(), QVariant(true));

    // The next start lists the session in the library and offers it on the left panel.
    test::stopBrenlux(m_app, m_errors, false);
    m_manager.dropClients();
    m_errors.clear();
    ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
    ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors, kWaitMs))
        << m_errors.constData();
    EXPECT_TRUE(test::waitUntil(
        [&] {
            m_errors += m_app.readAllStandardError();
            return m_errors.contains("offering the last session: 2 apps, 0 tabs");
        },
        kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return test::viewableWindowFrame(m_probe, "Brenlux left panel").has_value(); },
                                kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return test::viewableWindowFrame(m_probe, "Brenlux companion").has_value(); },
                                kWaitMs))
        << "the offer card beside the panel";
}

} // namespace
