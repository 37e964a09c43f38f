#include "services/updates/UpdateCenter.h"
#include "services/updates/Updater.h"
#include "core/Clock.h"
#include "core/Scheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace std::chrono_literals;
using Kind = UpdateCenter::Phase::Kind;

struct RecordedAnswers {
    std::vector<bool> answers;
    UpdateCenter::Answer answer()
    {
        return [this](bool install) { answers.push_back(install); };
    }
};

TEST(UpdateCenter, NotNowSnoozesThatVersionForADayForBackgroundChecksOnly)
{
    ManualClock clock;
    UpdateCenter center(clock);
    RecordedAnswers framework;

    center.updateFound(QStringLiteral("2.0"), false, framework.answer());
    EXPECT_TRUE(center.isOfferShown());
    ASSERT_EQ(center.cardState(), (UpdateCardState {UpdateCardState::Kind::available, QStringLiteral("2.0"), {}}));
    center.notNow();
    center.notNow(); // a double click answers once
    EXPECT_EQ(framework.answers, std::vector<bool> {false});
    EXPECT_FALSE(center.cardState().has_value());

    clock.advance(3600s);
    center.updateFound(QStringLiteral("2.0"), false, framework.answer());
    EXPECT_FALSE(center.isOfferShown());
    EXPECT_EQ(framework.answers, (std::vector<bool> {false, false}));
    EXPECT_EQ(center.phase(), UpdateCenter::Phase::available(QStringLiteral("2.0")));

    center.updateFound(QStringLiteral("2.1"), false, framework.answer());
    EXPECT_TRUE(center.isOfferShown());
    center.notNow();

    center.updateFound(QStringLiteral("2.1"), true, framework.answer());
    EXPECT_TRUE(center.isOfferShown()) << "a check the user started ignores the snooze";
    center.notNow();

    clock.advance(24h);
    center.updateFound(QStringLiteral("2.1"), false, framework.answer());
    EXPECT_TRUE(center.isOfferShown()) << "the snooze ran out";
    EXPECT_EQ(center.availableVersion(), QStringLiteral("2.1"));
}

TEST(UpdateCenter, InstallWithoutAnOfferChecksAndInstallsWhatItFinds)
{
    UpdateCenter center;
    int checks = 0;
    center.checkNow = [&] { ++checks; };
    center.install();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(center.installWhenFound());

    RecordedAnswers framework;
    center.updateFound(QStringLiteral("3.0"), false, framework.answer());
    EXPECT_EQ(framework.answers, std::vector<bool> {true});
    EXPECT_EQ(center.phase(), UpdateCenter::Phase::downloading());
    EXPECT_FALSE(center.installWhenFound());

    // Busy phases without a pending answer: install does nothing.
    for (auto phase : {UpdateCenter::Phase::downloading(0.5), UpdateCenter::Phase::checking(),
                       UpdateCenter::Phase::installing()}) {
        center.setPhase(phase);
        center.install();
    }
    EXPECT_EQ(checks, 1);
}

TEST(UpdateCenter, StatusTextsAndDismissal)
{
    UpdateCenter center;
    EXPECT_FALSE(center.statusText().has_value());
    EXPECT_FALSE(center.canCheck());
    center.fail(QStringLiteral("no updater"));
    EXPECT_EQ(center.statusText(), QStringLiteral("no updater"));
    center.dismissInstallation();
    EXPECT_EQ(center.phase().kind, Kind::failed);
    center.updateNotFound();
    EXPECT_EQ(center.statusText(), QStringLiteral("Brenlux is up to date."));
    center.dismissInstallation();
    EXPECT_EQ(center.phase().kind, Kind::upToDate);
    center.setPhase(UpdateCenter::Phase::checking());
    center.dismissInstallation();
    EXPECT_EQ(center.phase().kind, Kind::idle);
}

TEST(UpdateUserDriver, DownloadFractionsNeedTheLengthAndStopAtOne)
{
    UpdateCenter center;
    UpdateUserDriver driver(center);
    driver.downloadStarted();
    driver.dataReceived(100);
    EXPECT_EQ(center.phase(), UpdateCenter::Phase::downloading());
    driver.downloadStarted();
    driver.expectedContentLength(2000);
    std::vector<double> fractions;
    for (int i = 0; i < 5; ++i) {
        driver.dataReceived(500);
        fractions.push_back(center.phase().fraction.value_or(-1));
    }
    EXPECT_EQ(fractions, (std::vector<double> {0.25, 0.5, 0.75, 1.0, 1.0}));

    std::vector<bool> answers;
    driver.readyToInstall([&](bool install) { answers.push_back(install); });
    EXPECT_EQ(center.phase().kind, Kind::installing);
    EXPECT_EQ(answers, std::vector<bool> {true});
}

TEST(UpdateCheckScheduler, ChecksTenSecondsAfterStartAndOnWakeAfterAnHour)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    std::optional<QDateTime> lastCheck;
    int checks = 0;
    std::function<void()> wake;
    UpdateCheckScheduler checker([&] { ++checks; }, [&] { return lastCheck; }, [&] { return clock.now(); }, scheduler);
    checker.start([&](std::function<void()> handler) {
        wake = std::move(handler);
        return Subscription([&] { wake = nullptr; });
    });
    scheduler.advance(9999ms);
    EXPECT_EQ(checks, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(checks, 1);

    ASSERT_TRUE(wake);
    wake(); // no recorded last check
    EXPECT_EQ(checks, 2);
    lastCheck = clock.now();
    clock.advance(3599s);
    wake();
    EXPECT_EQ(checks, 2);
    clock.advance(1s);
    wake();
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(checker.checksRequested(), 3);
}

TEST(StartUpdater, ThePackageManagerUpdaterTakesTheCouldNotStartPath)
{
    UpdateCenter center;
    ManualScheduler scheduler;
    const auto started = startUpdater(center, std::make_unique<PackageManagerUpdater>(), scheduler, {});
    EXPECT_FALSE(started.has_value());
    EXPECT_EQ(center.phase().kind, Kind::failed);
    EXPECT_FALSE(center.canCheck());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    center.install();
    EXPECT_EQ(center.phase().kind, Kind::failed);
}

// An updater that starts, for the success path.
class StartingUpdater final : public Updater {
public:
    std::optional<QString> start() override { return std::nullopt; }
    void checkForUpdates() override { ++userChecks; }
    void checkForUpdatesInBackground() override { ++backgroundChecks; }
    bool automaticallyChecksForUpdates() const override { return true; }
    bool canCheckForUpdates() const override { return true; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
    int userChecks = 0;
    int backgroundChecks = 0;
};

TEST(StartUpdater, AStartedUpdaterChecksOnRequestAndInTheBackground)
{
    UpdateCenter center;
    ManualScheduler scheduler;
    auto updater = std::make_unique<StartingUpdater>();
    StartingUpdater* raw = updater.get();
    auto started = startUpdater(center, std::move(updater), scheduler, {});
    ASSERT_TRUE(started.has_value());
    EXPECT_TRUE(center.canCheck());
    center.checkForUpdates();
    EXPECT_EQ(raw->userChecks, 1);
    scheduler.advance(10s);
    EXPECT_EQ(raw->backgroundChecks, 1);
}

} // namespace
