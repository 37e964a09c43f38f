// The whole app in this process over the test's private home and X display: pins, a new
// workspace and a recent app made in one run of AppDelegate are there after a restart.
#include "app/AppDelegate.h"
#include "app/LeftPanelWiring.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "app/LibraryWiring.h"
#include "app/RightPanelWiring.h"
#include "left_panel/LeftPanelModel.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "library/LibraryModel.h"
#include "persistence/RecentVisits.h"
#include "io/instance/SingleInstanceLock.h"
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
        // A test client as an app; the second one takes calendar files, without which "Open in
        // Calendar" is not offered.
        const auto install = [&](const QString& id, const QString& name, const QString& extra) {
            QFile entry(applications + QLatin1Char('/') + id + QStringLiteral(".desktop"));
            return entry.open(QIODevice::WriteOnly)
                && entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%2\nExec=\"%1\" --title \"%2 "
                                              "window\" --class %3,%2\n%4")
                                   .arg(QStringLiteral(BRENLUX_X11_TEST_CLIENT), name, id, extra)
                                   .toUtf8())
                > 0;
        };
        ASSERT_TRUE(install(QStringLiteral("atlas"), QStringLiteral("Atlas"), {}));
        ASSERT_TRUE(
            install(QStringLiteral("almanac"), QStringLiteral("Almanac"), QStringLiteral("MimeType=text/calendar;\n")));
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

// Every action the models leave to the application is handed over at start-up: a missing one
// leaves a row, key or button without effect.
TEST_F(AppRestart, EveryModelActionIsSetAfterStartUp)
{
    auto app = launch();
    ASSERT_TRUE(app->leftPanel() && app->leftPanel()->model());
    ASSERT_TRUE(app->rightPanel() && app->rightPanel()->model());
    ASSERT_TRUE(app->library() && app->library()->library());
    ASSERT_TRUE(app->settingsModel());
    const LeftPanelModel& left = *app->leftPanel()->model();
    const RightPanelModel& right = *app->rightPanel()->model();
    const LibraryModel& library = *app->library()->library();
    const SettingsModel& settings = *app->settingsModel();

    const std::pair<const char*, bool> actions[] = {
        {"left.openLibraryRecents", bool(left.openLibraryRecents)},
        {"left.browserTabAction", bool(left.browserTabAction)},
        {"left.reopenSession", bool(left.reopenSession)},
        {"left.dismissSessionOffer", bool(left.dismissSessionOffer)},
        {"left.moveToRightPanel", bool(left.moveToRightPanel)},
        {"left.closeOnEscape", bool(left.closeOnEscape)},
        {"left.activateApp", bool(left.activateApp)},
        {"left.captureAppMenuInstance", bool(left.captureAppMenuInstance)},
        {"left.openAppMenuInstance", bool(left.openAppMenuInstance)},
        {"left.openPinnedApp", bool(left.openPinnedApp)},
        {"left.openRecentTab", bool(left.openRecentTab)},
        {"left.copyAddress", bool(left.copyAddress)},
        {"left.searchTabAction", bool(left.searchTabAction)},
        {"left.openSettings", bool(left.openSettings)},
        {"left.openLibrary", bool(left.openLibrary)},
        {"left.releaseKeyboardFocus", bool(left.releaseKeyboardFocus)},
        {"left.requestKeyboardInput", bool(left.requestKeyboardInput)},
        {"left.reduceMotion", bool(left.reduceMotion)},
        {"right.musicCommand", bool(right.musicCommand)},
        {"right.musicAllowControl", bool(right.musicAllowControl)},
        {"right.musicOutput", bool(right.musicOutput)},
        {"right.musicSeek", bool(right.musicSeek)},
        {"right.performSetup", bool(right.performSetup)},
        {"right.openMeeting", bool(right.openMeeting)},
        {"right.openCalendarApp", bool(right.openCalendarApp)},
        {"right.openSettings", bool(right.openSettings)},
        {"right.openLibrary", bool(right.openLibrary)},
        {"right.reduceMotion", bool(right.reduceMotion)},
        {"right.moveWidget", bool(right.moveWidget)},
        {"right.addWidget", bool(right.addWidget)},
        {"right.removeWidget", bool(right.removeWidget)},
        {"right.requestKeyboardInput", bool(right.requestKeyboardInput)},
        {"right.releaseKeyboardFocus", bool(right.releaseKeyboardFocus)},
        {"right.installUpdate", bool(right.installUpdate)},
        {"right.dismissUpdate", bool(right.dismissUpdate)},
        {"right.moveToLeftPanel", bool(right.moveToLeftPanel)},
        {"right.closeOnEscape", bool(right.closeOnEscape)},
        {"right.activityDayLookup", bool(right.activityDayLookup)},
        {"right.activityDayForDate", bool(right.activityDayForDate)},
        {"library.launchWorkspaceApps", bool(library.launchWorkspaceApps)},
        {"library.openWorkspaceTabs", bool(library.openWorkspaceTabs)},
        {"library.workspaceTabApps", bool(library.workspaceTabApps)},
        {"library.openApp", bool(library.openApp)},
        {"library.openTab", bool(library.openTab)},
        {"library.startWorkspaceCreation", bool(library.startWorkspaceCreation)},
        {"library.changeActivityHistory", bool(library.changeActivityHistory)},
        {"settings.resetActivityHistory", bool(settings.resetActivityHistory)},
        {"settings.saveRingWindows", bool(settings.saveRingWindows)},
        {"settings.requestCalendarAccess", bool(settings.requestCalendarAccess)},
        {"settings.openCalendarPrivacySettings", bool(settings.openCalendarPrivacySettings)},
        {"settings.quitApp", bool(settings.quitApp)},
        {"settings.openPermissionSettings", bool(settings.openPermissionSettings)},
    };
    for (const auto& [name, isSet] : actions) {
        EXPECT_TRUE(isSet) << name << " is not set";
    }
    app->applicationWillTerminate();
}

} // namespace
