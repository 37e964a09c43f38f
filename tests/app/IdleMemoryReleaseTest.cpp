#include "app/IdleMemoryRelease.h"

#include "app/AppWindowPresenter.h"
#include "core/Scheduler.h"
#include "panels/SidePanelController.h"
#include "preferences/SettingsModel.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace brenlux;
using namespace std::chrono_literals;

class IdleMemoryReleaseTest : public testing::Test {
protected:
    ManualScheduler scheduler;
    int releases = 0;
    std::function<void()> count = [this] { ++releases; };
};

TEST_F(IdleMemoryReleaseTest, ReleasesOnceAQuietTimeAfterTheLastRequest)
{
    IdleMemoryRelease release(scheduler, count, 1500ms);
    EXPECT_FALSE(release.isPending());

    release.request();
    scheduler.advance(1000ms);
    release.request(); // a window closed, then a panel: one release for both
    scheduler.advance(1499ms);
    EXPECT_EQ(releases, 0) << "not while the app is still busy letting go";
    EXPECT_TRUE(release.isPending());
    scheduler.advance(1ms);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(release.isPending());

    scheduler.advance(10s);
    EXPECT_EQ(releases, 1) << "nothing more without a new request";
    release.request();
    scheduler.advance(1500ms);
    EXPECT_EQ(releases, 2);
}

TEST_F(IdleMemoryReleaseTest, NothingRunsAfterItGoes)
{
    {
        IdleMemoryRelease release(scheduler, count);
        release.request();
    }
    scheduler.advance(10s);
    EXPECT_EQ(releases, 0);
}

TEST_F(IdleMemoryReleaseTest, FollowsPanelsHidingAndClosedWindowsLettingGoOfTheirViews)
{
    IdleMemoryRelease release(scheduler, count);

    SidePanelController panel(PanelSide::left, true, nullptr, nullptr, QUrl(), SidePanelController::kLeftSize);
    release.followPanel(panel);
    panel.showImmediately();
    EXPECT_FALSE(release.isPending()) << "an opening panel lets go of nothing";
    panel.hideImmediately();
    EXPECT_TRUE(release.isPending());
    scheduler.advance(IdleMemoryRelease::kQuietTime);
    EXPECT_EQ(releases, 1);

    SettingsModel settings;
    AppWindowPresenter windows(&settings, nullptr, nullptr, [] { return false; });
    windows.setViews(AppWindow::library, {[](QQuickWindow&) {}, [] {}});
    int dropped = 0;
    windows.onViewsDropped = [&](AppWindow) { ++dropped; };
    release.followWindows(windows);
    windows.showWindow(AppWindow::library);
    EXPECT_FALSE(release.isPending());
    windows.existingWindow(AppWindow::library)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped, 1) << "the earlier listener still hears of it";
    EXPECT_TRUE(release.isPending());
    scheduler.advance(IdleMemoryRelease::kQuietTime);
    EXPECT_EQ(releases, 2);
}

} // namespace
