#include "platform/activity/LiveActivitySystem.h"

#include "../FakeLogind.h"
#include "../x11/X11TestClients.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "platform/x11/X11ClientWindows.h"
#include "platform/x11/X11FrontmostApp.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "services/ActivityRecorder.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

const QString kClient = QStringLiteral(BRENLUX_X11_TEST_CLIENT);

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// An activity store that only remembers what was saved.
class SavedDays final : public ActivityStoring {
public:
    ActivityDays rows;
    ActivityDays loadAll() const override { return rows; }
    bool save(const ActivityDays& days) override
    {
        for (auto day = days.cbegin(); day != days.cend(); ++day) {
            rows.insert(day.key(), day.value());
        }
        return true;
    }
    bool deleteMatching(const std::optional<ActivityDayFilter>&) override { return true; }
};

class LiveActivitySystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        services = bus.connect(QStringLiteral("services"));
        forger = bus.connect(QStringLiteral("forger"));
        ASSERT_TRUE(services.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                            QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        ASSERT_TRUE(services.registerService(QStringLiteral("org.gnome.ScreenSaver")));
        const QDBusConnection own = bus.connect(QStringLiteral("app"));
        system = std::make_unique<LiveActivitySystem>(front, own, own, x11Session().display());
        QObject::connect(system.get(), &ActivitySystem::becameInactive, [this] { ++inactive; });
        QObject::connect(system.get(), &ActivitySystem::becameActive, [this] { ++active; });
        system->start();
        ASSERT_TRUE(waitUntil([&] { return system->holdsSleepInhibitor() && !system->sessionPath().isEmpty(); }));
    }

    static void emitFrom(QDBusConnection& connection, const QString& path, const QString& interface, const QString& name,
                         const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        connection.send(signal);
    }
    void screenSaver(QDBusConnection& from, bool on)
    {
        emitFrom(from, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {on});
    }
    void prepareForSleep(QDBusConnection& from, bool starting)
    {
        emitFrom(from, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {starting});
    }
    // Lets the bus deliver what was sent so far.
    static void settle() { waitUntil([] { return false; }, 300); }

    PrivateBus bus;
    QDBusConnection services {QString()};
    QDBusConnection forger {QString()};
    FakeLogind logind;
    QTemporaryDir applications;
    X11ClientWindows windows {x11Session().display()};
    DesktopEntryIndex entries {QStringList {applications.path()}};
    X11FrontmostApp front {windows, entries, QStringLiteral("brenlux")};
    std::unique_ptr<LiveActivitySystem> system;
    int inactive = 0;
    int active = 0;
};

TEST_F(LiveActivitySystemTest, TheAppInFrontIsCreditedInTurnAndInputResetsTheIdleTime)
{
    X11Probe probe {x11Session().display()};
    X11TestClients clients(kClient);
    clients.spawn({"--title", "activity-one", "--gtk-id", "org.brenlux.ActivityOne"});
    clients.spawn({"--title", "activity-two", "--gtk-id", "org.brenlux.ActivityTwo"});
    ASSERT_TRUE(waitUntil([&] { return probe.findClient("activity-one") != 0 && probe.findClient("activity-two") != 0; }));
    const std::uint32_t one = probe.findClient("activity-one");
    const std::uint32_t two = probe.findClient("activity-two");

    SavedDays store;
    ManualClock clock;
    ManualScheduler scheduler;
    ActivityRecorder recorder(store, *system, UserCalendar::current(), clock, scheduler, QStringLiteral("brenlux"));
    recorder.start();
    for (const std::uint32_t window : {one, two, one}) {
        ASSERT_TRUE(xdotool({"windowactivate", QString::number(window)}));
        ASSERT_TRUE(waitUntil([&] {
            const auto app = system->frontmostApplication();
            return probe.activeWindow() == window && app
                && app->bundleIdentifier
                == (window == one ? QStringLiteral("org.brenlux.ActivityOne") : QStringLiteral("org.brenlux.ActivityTwo"));
        }));
        ASSERT_TRUE(xdotool({"mousemove_relative", "1", "1"}));
        clock.advance(15s);
        recorder.sample();
    }
    const auto today = recorder.days().value(activityDayKey(clock.now(), UserCalendar::current()));
    EXPECT_EQ(today.value("org.brenlux.ActivityOne").seconds, 30);
    EXPECT_EQ(today.value("org.brenlux.ActivityTwo").seconds, 15);

    // Real idle time grows without input and drops with it.
    ASSERT_TRUE(waitUntil([&] { return system->secondsSinceLastInput() >= 1.0; }));
    ASSERT_TRUE(xdotool({"mousemove_relative", "3", "3"}));
    EXPECT_TRUE(waitUntil([&] { return system->secondsSinceLastInput() < 0.9; }));
}

TEST_F(LiveActivitySystemTest, SleepWaitsForTheSaveAndOnlyTheOwnersAreHeard)
{
    X11Probe probe {x11Session().display()};
    X11TestClients clients(kClient);
    clients.spawn({"--title", "activity-sleep", "--gtk-id", "org.brenlux.ActivitySleep"});
    ASSERT_TRUE(waitUntil([&] { return probe.findClient("activity-sleep") != 0; }));
    ASSERT_TRUE(xdotool({"windowactivate", QString::number(probe.findClient("activity-sleep"))}));
    ASSERT_TRUE(waitUntil([&] { return system->frontmostApplication().has_value(); }));
    ASSERT_TRUE(xdotool({"mousemove_relative", "1", "1"}));

    SavedDays store;
    ManualClock clock;
    ManualScheduler scheduler;
    ActivityRecorder recorder(store, *system, UserCalendar::current(), clock, scheduler, QStringLiteral("brenlux"));
    recorder.start();
    clock.advance(10s);
    ASSERT_EQ(logind.calls.size(), 1);
    EXPECT_TRUE(logind.calls[0].startsWith("sleep|Brenlux|"));
    EXPECT_TRUE(logind.calls[0].endsWith("|delay"));
    // Connected after the recorder: runs once it has counted and saved.
    bool savedWhileHeld = false;
    QObject::connect(system.get(), &ActivitySystem::becameInactive,
                     [&] { savedWhileHeld = logind.isHeld(0) && !store.rows.isEmpty(); });

    // Forged signals change nothing.
    prepareForSleep(forger, true);
    screenSaver(forger, true);
    emitFrom(forger, logind.sessionPath, "org.freedesktop.login1.Session", "Lock", {});
    settle();
    EXPECT_EQ(inactive, 0);
    EXPECT_FALSE(recorder.isPaused());

    prepareForSleep(services, true);
    ASSERT_TRUE(waitUntil([&] { return inactive == 1; }));
    EXPECT_TRUE(savedWhileHeld);
    EXPECT_EQ(store.rows.first().value("org.brenlux.ActivitySleep").seconds, 10);
    EXPECT_TRUE(recorder.isPaused());
    EXPECT_TRUE(waitUntil([&] { return !logind.isHeld(0) && !system->holdsSleepInhibitor(); }));

    // A screen saver that starts while asleep keeps the recorder paused after the wake.
    screenSaver(services, true);
    prepareForSleep(services, false);
    ASSERT_TRUE(waitUntil([&] { return system->holdsSleepInhibitor(); }));
    EXPECT_EQ(logind.calls.size(), 2);
    EXPECT_TRUE(recorder.isPaused());
    screenSaver(services, false);
    ASSERT_TRUE(waitUntil([&] { return active == 1; }));
    EXPECT_FALSE(recorder.isPaused());
}

TEST_F(LiveActivitySystemTest, ALockedOrInactiveSessionPausesUntilItIsBack)
{
    const QString session = QStringLiteral("org.freedesktop.login1.Session");
    emitFrom(services, logind.sessionPath, session, "Lock", {});
    ASSERT_TRUE(waitUntil([&] { return inactive == 1; }));
    emitFrom(services, logind.sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
             {session, QVariantMap {{"Active", false}}, QStringList {}});
    emitFrom(services, logind.sessionPath, session, "Unlock", {});
    settle();
    EXPECT_TRUE(system->isInactive());
    EXPECT_EQ(active, 0);
    emitFrom(forger, logind.sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
             {session, QVariantMap {{"Active", true}}, QStringList {}});
    settle();
    EXPECT_TRUE(system->isInactive());
    emitFrom(services, logind.sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
             {session, QVariantMap {{"Active", true}, {"LockedHint", false}}, QStringList {}});
    ASSERT_TRUE(waitUntil([&] { return active == 1; }));
    EXPECT_EQ(inactive, 1);
}

} // namespace

