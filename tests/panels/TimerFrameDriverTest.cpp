#include "panels/MorphFrameDriver.h"

#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using brenlux::MorphDriverError;
using brenlux::TimerFrameDriver;

namespace {

TEST(TimerFrameDriver, TicksAtTheScreenRateUntilTheCallbackDeclines)
{
    TimerFrameDriver driver;
    const QString screen = QGuiApplication::primaryScreen()->name();
    int frames = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto started = driver.start(screen, [&] { return ++frames < 5; });
    ASSERT_TRUE(started.started);
    EXPECT_FALSE(started.failure);
    EXPECT_EQ(driver.selectedDisplay(), screen);
    const double hz = QGuiApplication::primaryScreen()->refreshRate();
    EXPECT_EQ(driver.intervalMs(), std::lround(1000.0 / (hz >= 1 ? hz : 60.0)));
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return !driver.isRunning(); }, 3000));
    EXPECT_EQ(frames, 5);
    EXPECT_GE(elapsed.elapsed(), 4 * driver.intervalMs() - 4);
}

TEST(TimerFrameDriver, UnknownDisplaysAreSoftFailures)
{
    TimerFrameDriver driver;
    EXPECT_FALSE(driver.retarget(QStringLiteral("nowhere"))) << "an idle driver is not retargeted";
    const auto started = driver.start(QStringLiteral("nowhere"), [] { return true; });
    ASSERT_TRUE(started.started);
    ASSERT_TRUE(started.failure);
    EXPECT_EQ(started.failure->kind, MorphDriverError::Kind::displaySelectionFailed);
    EXPECT_TRUE(started.failure->description().endsWith("ticking at the default rate"));
    EXPECT_FALSE(driver.selectedDisplay());
    EXPECT_FALSE(driver.retarget(std::nullopt));
    const auto failure = driver.retarget(QStringLiteral("elsewhere"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, MorphDriverError::Kind::retargetFailed);
    EXPECT_FALSE(driver.retarget(QGuiApplication::primaryScreen()->name()));
    driver.stop();
    EXPECT_FALSE(driver.isRunning());
}

} // namespace
