#include "system/AccessSetupModel.h"
#include "system/PermissionStatusController.h"

#include "core/Scheduler.h"
#include "preferences/SettingsModel.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

using namespace brenlux;
using brenlux::test::waitUntil;

namespace {

class FakeChecker : public AutomationConsentChecking {
public:
    explicit FakeChecker(QHash<QString, AutomationConsent> answers)
        : answers(std::move(answers))
    {
    }
    std::optional<AutomationConsent> consent(const QString& id) const override
    {
        ++calls;
        const auto found = answers.constFind(id);
        return found != answers.constEnd() ? std::optional(*found) : std::nullopt;
    }
    QHash<QString, AutomationConsent> answers;
    mutable std::atomic<int> calls {0};
};

class FakeAsking : public AccessAsking {
public:
    AutomationConsent ask(const QString& id) override
    {
        asked << id;
        return answer;
    }
    QStringList asked;
    AutomationConsent answer = AutomationConsent::allowed;
};

const QString kSpotify = QStringLiteral("com.spotify.client");
const QString kChrome = QStringLiteral("com.google.Chrome");
const QString kBrave = QStringLiteral("com.brave.Browser");

std::function<std::optional<InstalledApp>(const QString&)> installedOnly(QStringList ids)
{
    return [ids](const QString& id) -> std::optional<InstalledApp> {
        if (!ids.contains(id)) {
            return std::nullopt;
        }
        return InstalledApp {"/apps/" + id + ".desktop", id + "-icon"};
    };
}

TEST(PermissionStatuses, AutomationAndCalendarRules)
{
    using C = AutomationConsent;
    using P = PermissionStatus;
    const std::vector<std::pair<std::vector<C>, P>> cases {
        {{}, P::notRequested},
        {{C::notRunning}, P::notRequested},
        {{C::allowed, C::notRunning}, P::allowed},
        {{C::allowed, C::notAsked}, P::notRequested},
        {{C::allowed, C::notAllowed, C::notAsked}, P::notAllowed},
    };
    for (const auto& [consents, expected] : cases) {
        EXPECT_EQ(PermissionStatusController::automationStatus(consents), expected);
    }
    EXPECT_EQ(PermissionStatusController::calendarStatus(CalendarAuthorization::notDetermined), P::notRequested);
    EXPECT_EQ(PermissionStatusController::calendarStatus(CalendarAuthorization::allowed), P::allowed);
    for (auto denied : {CalendarAuthorization::denied, CalendarAuthorization::restricted, CalendarAuthorization::writeOnly}) {
        EXPECT_EQ(PermissionStatusController::calendarStatus(denied), P::notAllowed);
    }
    const auto& spotify = *AutomationTargets::find(kSpotify);
    EXPECT_EQ(PermissionStatusController::description(spotify, C::notRunning),
              "Plays, pauses and skips from the Music widget. Open Spotify to check its access.");
    EXPECT_EQ(PermissionStatusController::description(spotify, C::allowed), "Plays, pauses and skips from the Music widget.");
}

TEST(PermissionStatuses, RefreshPublishesRowsAndStatusesOfTheNewestRun)
{
    SettingsModel settings;
    auto checker = std::make_shared<FakeChecker>(
        QHash<QString, AutomationConsent> {{kSpotify, AutomationConsent::notRunning}, {kChrome, AutomationConsent::allowed}});
    PermissionStatusController controller(checker, installedOnly({kSpotify, kChrome, kBrave}),
                                          [] { return CalendarAuthorization::denied; },
                                          [] { return PermissionStatus::allowed; }, &settings);
    QStringList completions;
    controller.refresh([&] { completions << "first"; });
    controller.refresh([&] { completions << "second"; });
    ASSERT_TRUE(waitUntil([&] { return !completions.isEmpty(); }));
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(completions, QStringList {"second"});

    const auto& section = settings.appsPermissions();
    // Brave's consent could not be learned: it is not listed.
    ASSERT_EQ(section.appAccess.size(), 2u);
    EXPECT_EQ(section.appAccess[0].id, kSpotify);
    EXPECT_EQ(section.appAccess[0].status, AppAccessStatus::notRunning);
    EXPECT_EQ(section.appAccess[0].iconName, kSpotify + "-icon");
    EXPECT_EQ(section.appAccess[1].name, "Google Chrome");
    EXPECT_EQ(section.appAccess[1].status, AppAccessStatus::allowed);
    EXPECT_EQ(section.permissionStatuses.at(SystemPermission::automation), PermissionStatus::allowed);
    EXPECT_EQ(section.permissionStatuses.at(SystemPermission::calendar), PermissionStatus::notAllowed);
    EXPECT_EQ(section.permissionStatuses.at(SystemPermission::accessibility), PermissionStatus::allowed);
    EXPECT_EQ(section.permissionStatuses.at(SystemPermission::notifications), PermissionStatus::notUsed);

    // Nothing installed: no rows, automation not requested.
    PermissionStatusController empty(checker, installedOnly({}), [] { return CalendarAuthorization::allowed; },
                                     [] { return PermissionStatus::notRequested; }, &settings);
    bool done = false;
    empty.refresh([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(settings.appsPermissions().appAccess.empty());
    EXPECT_EQ(settings.appsPermissions().permissionStatuses.at(SystemPermission::automation), PermissionStatus::notRequested);
}

class AccessSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.installed = [this](const QString& id) { return installedIDs.contains(id); };
        model.checker = checker;
        model.asking = asking;
        model.calendar = [this] { return calendarAuth; };
        model.isTrusted = [this] { return trusted; };
        model.askedAccessibility = [this] { return askedAccessibility; };
        model.requestAccessibility = [this] { ++accessibilityRequests; };
        model.requestCalendar = [this](std::function<void()> done) {
            ++calendarRequests;
            calendarAuth = CalendarAuthorization::allowed;
            done();
        };
        model.openSettingsPane = [this](const QString& pane) { panes << pane; };
    }
    QStringList states() const
    {
        QStringList out;
        for (const AccessRow& row : model.rows()) {
            out << row.id + "=" + QString::number(static_cast<int>(row.state));
        }
        return out;
    }

    ManualScheduler scheduler;
    AccessSetupModel model {scheduler};
    std::shared_ptr<FakeChecker> checker = std::make_shared<FakeChecker>(QHash<QString, AutomationConsent> {});
    std::shared_ptr<FakeAsking> asking = std::make_shared<FakeAsking>();
    QStringList installedIDs;
    CalendarAuthorization calendarAuth = CalendarAuthorization::notDetermined;
    bool trusted = false;
    bool askedAccessibility = false;
    int accessibilityRequests = 0;
    int calendarRequests = 0;
    QStringList panes;
};

TEST_F(AccessSetupTest, RowsInOrderAndTheirSummaries)
{
    installedIDs = {kChrome, kSpotify};
    checker->answers = {{kChrome, AutomationConsent::allowed}, {kSpotify, AutomationConsent::notRunning}};
    calendarAuth = CalendarAuthorization::allowed;
    trusted = true;
    bool done = false;
    model.refresh([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // Table order: Spotify before Chrome.
    EXPECT_EQ(states(), (QStringList {"calendar=0", kSpotify + "=3", kChrome + "=0", "accessibility=0"}));
    EXPECT_TRUE(model.isComplete());
    EXPECT_FALSE(model.needsAccess());
    EXPECT_TRUE(model.hasNotRunningTarget());
    EXPECT_EQ(model.rows()[2].title, "Control Google Chrome");

    // Unchanged inputs publish nothing.
    QSignalSpy changed(&model, &AccessSetupModel::rowsChanged);
    model.rebuildRows();
    EXPECT_EQ(changed.count(), 0);

    // An empty automation map shows every installed target as not asked.
    AccessSetupModel fresh(scheduler);
    fresh.installed = model.installed;
    fresh.rebuildRows();
    ASSERT_EQ(fresh.rows().size(), 4u);
    EXPECT_EQ(fresh.rows()[1].state, AccessRow::State::notAsked);
    EXPECT_EQ(fresh.rows()[2].state, AccessRow::State::notAsked);
}

TEST_F(AccessSetupTest, CalendarDetailCanAskAndSettingsPanes)
{
    calendarAuth = CalendarAuthorization::denied;
    trusted = true;
    model.rebuildRows();
    const AccessRow calendarRow = model.rows().front();
    EXPECT_EQ(calendarRow.state, AccessRow::State::notAllowed);
    EXPECT_TRUE(calendarRow.detail.startsWith("Shows your upcoming events in the right panel. "));
    EXPECT_FALSE(model.canAsk()); // only the calendar refused
    model.openSettings(calendarRow);
    EXPECT_EQ(panes, QStringList {"Privacy_Calendars"});

    calendarAuth = CalendarAuthorization::notDetermined;
    model.rebuildRows();
    EXPECT_EQ(model.rows().front().detail, "Shows your upcoming events in the right panel.");
    model.openSettings(model.rows().front());
    EXPECT_EQ(panes.size(), 1); // nothing to open for a row that is not refused

    calendarAuth = CalendarAuthorization::allowed;
    trusted = false;
    askedAccessibility = true;
    model.rebuildRows();
    EXPECT_TRUE(model.canAsk()); // only accessibility refused
    model.openSettings(model.rows().back());
    EXPECT_EQ(panes.last(), "Privacy_Accessibility");
}

TEST_F(AccessSetupTest, AskAllAsksCalendarThenTargetsThenAccessibility)
{
    installedIDs = {kChrome, kBrave, kSpotify};
    checker->answers = {{kChrome, AutomationConsent::notAsked}, {kBrave, AutomationConsent::allowed}};
    asking->answer = AutomationConsent::notAllowed;

    model.askAll();
    EXPECT_TRUE(model.isAsking());
    EXPECT_FALSE(model.canAsk());
    model.askAll(); // already asking: nothing
    EXPECT_EQ(calendarRequests, 1);
    ASSERT_TRUE(waitUntil([&] { return !model.isAsking(); }));
    EXPECT_EQ(asking->asked, QStringList {kChrome});
    EXPECT_EQ(accessibilityRequests, 1);
    EXPECT_EQ(model.automation().value(kChrome), AutomationConsent::notAllowed);
    EXPECT_FALSE(model.automation().contains(kSpotify)); // no answer: no entry
    EXPECT_EQ(states(), (QStringList {"calendar=0", kSpotify + "=2", kChrome + "=1", kBrave + "=0", "accessibility=2"}));
    EXPECT_TRUE(model.rows()[2].detail.endsWith("Turn on Brenlux under Google Chrome in Settings → Apps & Permissions."));
    model.openSettings(model.rows()[2]);
    EXPECT_EQ(panes, QStringList {"Privacy_Automation"});
}

TEST_F(AccessSetupTest, PollingSkipsTicksWhileAsking)
{
    installedIDs = {kChrome};
    checker->answers = {{kChrome, AutomationConsent::allowed}};
    model.startPolling();
    ASSERT_TRUE(waitUntil([&] { return checker->calls == 1; }));
    scheduler.advance(std::chrono::milliseconds(1000));
    ASSERT_TRUE(waitUntil([&] { return checker->calls == 2; }));

    // Hold the asking open by keeping the calendar request pending.
    std::function<void()> pendingCalendar;
    model.requestCalendar = [&](std::function<void()> done) { pendingCalendar = std::move(done); };
    model.askAll();
    scheduler.advance(std::chrono::milliseconds(3000));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(checker->calls, 2);
    pendingCalendar();
    ASSERT_TRUE(waitUntil([&] { return !model.isAsking(); }));

    model.stopPolling();
    const int calls = checker->calls;
    scheduler.advance(std::chrono::milliseconds(5000));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(checker->calls, calls);
}

} // namespace
