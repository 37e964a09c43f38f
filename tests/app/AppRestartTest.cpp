// The whole app in this process over the test's private home and X display: pins, a new
// workspace and a recent app made in one run of AppDelegate are there after a restart.
#include "app/AppDelegate.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "app/LibraryWiring.h"
#include "library/LibraryModel.h"
#include "persistence/RecentVisits.h"
#include "platform/instance/SingleInstanceLock.h"
#include "platform/x11/X11TestClients.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::waitUntil;

constexpr int kWaitMs = 20000;

SharedPinRequest appPin(const QString& id, const QString& name)
{
    return {kLibraryAppIDPrefix + id, name, std::nullopt, name, {}, LeftPanelResultKind::app};
}

QStringList pinnedIDs(const LibraryModel& library)
{
    QStringList ids;
    for (const LibraryPinnedItem& item : library.content().pinned) {
        ids << item.id;
    }
    return ids;
}

bool hasCandidate(const LibraryModel& library, const QString& id)
{
    const auto& apps = library.workspaceCandidates().apps;
    return std::any_of(apps.cbegin(), apps.cend(), [&](const LibraryApp& app) { return app.id == id; });
}

class AppRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString applications = test::applicationsFolder();
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/atlas.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Atlas\nExec=\"%1\" --title \"Atlas window\" "
                                   "--class atlas,Atlas\n")
                        .arg(QStringLiteral(BRENLUX_X11_TEST_CLIENT))
                        .toUtf8());
        entry.close();
        ASSERT_EQ(m_lock.tryAcquire(), SingleInstanceLock::Status::acquired) << m_lock.errorText().toStdString();
    }

    std::unique_ptr<AppDelegate> launch()
    {
        {
            // The onboarding was shown before: no panel of its own opens at start.
            UserDefaultsPreferenceStore store;
            store.setBool(QStringLiteral("onboardingCompleted"), true);
            store.setBool(QStringLiteral("accessSetupShown"), true);
        }
        auto app = std::make_unique<AppDelegate>();
        app->useInstanceLock(m_lock);
        app->applicationDidFinishLaunching();
        return app;
    }

    SingleInstanceLock m_lock;
    test::X11Probe m_probe {test::x11Session().display()};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
};

TEST_F(AppRestart, PinsANewWorkspaceAndRecentsSurviveARestart)
{
    {
        auto app = launch();
        ASSERT_TRUE(app->library() && app->library()->library());
        LibraryModel& library = *app->library()->library();

        // A running app brought to the front becomes a recent visit and a workspace candidate.
        m_clients.spawn({QStringLiteral("--title"), QStringLiteral("Atlas window"), QStringLiteral("--class"),
                         QStringLiteral("atlas,Atlas")});
        std::uint32_t window = 0;
        ASSERT_TRUE(waitUntil([&] { return (window = m_probe.findClient(QStringLiteral("Atlas window"))) != 0; }, kWaitMs));
        ASSERT_TRUE(waitUntil(
            [&] {
                QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window)});
                return !app->library()->recents()->visits().isEmpty();
            },
            kWaitMs));
        EXPECT_EQ(app->library()->recents()->visits().first().bundleIdentifier, QStringLiteral("atlas"));
        ASSERT_TRUE(waitUntil([&] { return hasCandidate(library, QStringLiteral("app:atlas")); }, kWaitMs));

        library.pin(appPin(QStringLiteral("atlas"), QStringLiteral("Atlas")));
        library.pin(appPin(QStringLiteral("org.example.Beacon"), QStringLiteral("Beacon")));
        const auto workspace = library.createWorkspace(QStringLiteral("Morning"), {QStringLiteral("app:atlas")}, {});
        ASSERT_TRUE(workspace);
        app->applicationWillTerminate();
    }

    auto again = launch();
    ASSERT_TRUE(again->library() && again->library()->library());
    const LibraryModel& library = *again->library()->library();
    EXPECT_EQ(pinnedIDs(library), (QStringList {"app:org.example.Beacon", "app:atlas"}));
    const auto workspaces = library.content().workspaces;
    const auto morning = std::find_if(workspaces.cbegin(), workspaces.cend(),
                                      [](const LibraryWorkspace& w) { return w.name == QStringLiteral("Morning"); });
    ASSERT_NE(morning, workspaces.cend());
    EXPECT_EQ(library.appBundleIDs(morning->id), QStringList {"atlas"});
    const auto recents = library.content().recents;
    EXPECT_TRUE(std::any_of(recents.cbegin(), recents.cend(),
                            [](const LibraryRecentItem& item) { return item.title == QStringLiteral("Atlas"); }));
    again->applicationWillTerminate();
}

} // namespace
