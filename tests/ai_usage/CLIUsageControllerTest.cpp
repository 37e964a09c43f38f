#include "ai_usage/CLIUsageController.h"
#include "ai_usage/CLIUsageSetup.h"
#include "ai_usage/CLITool.h"

#include "CLITestSupport.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/InMemoryPreferenceStore.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using Kind = CLIUsageReading::Kind;

namespace {

CLIUsageWindow window(double percent, QString title, qint64 minutes = 60,
                      std::optional<QDateTime> resetsAt = std::nullopt)
{
    return {percent, minutes, resetsAt, std::move(title)};
}

CLIUsageReading report(double percent = 42)
{
    return CLIUsageReading::reported(window(percent, QStringLiteral("Pro quota")), std::nullopt, std::nullopt,
                                     QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC));
}

struct ControllerFixture : ::testing::Test {
    InMemoryPreferenceStore store;
    ManualClock clock;
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
    std::shared_ptr<FakeBrowserSignIn> google = std::make_shared<FakeBrowserSignIn>();
    QList<QUrl> opened;
    std::unique_ptr<CLIUsageController> controller;

    void make(AIService service, bool enabled = false)
    {
        auto flag = std::make_shared<CLIConnectedFlag>(store, service);
        if (enabled) {
            flag->setEnabled(true);
        }
        CLIUsageController::Services services;
        services.isEnabled = [flag] { return flag->isEnabled(); };
        services.setEnabled = [flag](bool on) { flag->setEnabled(on); };
        services.provider = provider;
        services.runner = runner;
        if (service == AIService::gemini) {
            services.google = google;
        }
        services.openURL = [this](const QUrl& url) { opened.append(url); };
        controller = std::make_unique<CLIUsageController>(service, services, clock);
    }
    bool enabled(AIService service) const { return store.values.value(CLIConnectedFlag::key(service)).toBool(); }

    // Fetches a test left held end here, so that no coroutine outlives the test.
    ~ControllerFixture() override { provider->finishPending(); }
};

TEST_F(ControllerFixture, RefreshFollowsTheConnectedFlagAndRunsOneFetchAtATime)
{
    make(AIService::kimi);
    controller->refresh();
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    EXPECT_EQ(provider->callCount(), 0u);

    store.setObject(CLIConnectedFlag::key(AIService::kimi), true);
    provider->hold = true;
    controller->refresh();
    controller->refresh();
    EXPECT_EQ(provider->callCount(), 1u);
    EXPECT_EQ(controller->reading().kind, Kind::checking);
    EXPECT_TRUE(controller->isFetching());
    EXPECT_EQ(provider->calls[0]->now, clock.now());

    provider->finish(0, report());
    EXPECT_EQ(controller->reading(), report());
    EXPECT_FALSE(controller->isFetching());

    // A report stays on show while it is read again; "unavailable" keeps it, other failures replace it.
    controller->refresh();
    EXPECT_EQ(controller->reading(), report());
    provider->finish(1, CLIUsageReading::of(Kind::unavailable));
    EXPECT_EQ(controller->reading(), report());
    EXPECT_FALSE(controller->isFetching());
    controller->refresh();
    provider->finish(2, CLIUsageReading::of(Kind::signInExpired));
    EXPECT_EQ(controller->reading().kind, Kind::signInExpired);

    // Turned off while a fetch is in flight: at once not connected, and the late result is ignored.
    controller->refresh();
    store.setObject(CLIConnectedFlag::key(AIService::kimi), QStringLiteral("yes")); // not a Boolean: off
    controller->refresh();
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    EXPECT_EQ(provider->callCount(), 4u);
}

TEST_F(ControllerFixture, DisconnectDropsTheFetchInFlightAndStopsTheSignIn)
{
    make(AIService::grok, true);
    provider->hold = true;
    controller->refresh();
    controller->startSignIn(true);
    ASSERT_EQ(runner->runs.size(), 1u);
    const qint64 generation = controller->generation();
    controller->disconnect();
    EXPECT_GT(controller->generation(), generation);
    EXPECT_EQ(runner->runs[0]->stops, 1);
    EXPECT_FALSE(enabled(AIService::grok));
    EXPECT_EQ(controller->signInState(), CLISignInState::idle);
    provider->finish(0, report());
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    runner->runs[0]->onExit(0);
    EXPECT_EQ(controller->signInState(), CLISignInState::idle);
    EXPECT_EQ(provider->callCount(), 1u);
}

TEST_F(ControllerFixture, AControllerDestroyedMidFetchLeavesNothingWaiting)
{
    // A refresh and a sign-in check in flight when the controller goes: their answers come to
    // nobody, and the fetches end and let go of the provider.
    make(AIService::kimi, true);
    provider->hold = true;
    controller->refresh();
    controller->disconnect();
    controller->startSignIn(false);
    ASSERT_EQ(provider->callCount(), 2u);
    controller.reset();
    provider->finish(1, report());
    provider->finish(0, report());
    EXPECT_FALSE(enabled(AIService::kimi));
    EXPECT_EQ(provider.use_count(), 1);
}

TEST_F(ControllerFixture, SignInOfAToolAlreadySignedInConnectsWithoutALogin)
{
    make(AIService::kimi);
    provider->answers = {report()};
    controller->startSignIn(false);
    EXPECT_TRUE(runner->runs.empty());
    EXPECT_TRUE(enabled(AIService::kimi));
    EXPECT_EQ(controller->reading(), report());
    EXPECT_EQ(controller->signInState(), CLISignInState::idle);
    EXPECT_TRUE(controller->isConnected());
}

TEST_F(ControllerFixture, SignInRunsTheLoginAndVerifiesIt)
{
    make(AIService::kimi);
    provider->answers = {CLIUsageReading::of(Kind::notSignedIn), report(10)};
    controller->startSignIn(false);
    ASSERT_EQ(runner->runs.size(), 1u);
    EXPECT_EQ(runner->runs[0]->program, QStringLiteral("kimi"));
    EXPECT_EQ(runner->runs[0]->arguments, QStringList {QStringLiteral("login")});
    EXPECT_EQ(controller->signInState(), CLISignInState::waiting);
    EXPECT_TRUE(controller->hasRunningSignIn());

    // Kimi opens the first link it prints, once.
    runner->runs[0]->onLine(QStringLiteral("Open https://auth.example/device?code=AB-12. to continue"));
    runner->runs[0]->onLine(QStringLiteral("or https://other.example/"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://auth.example/device?code=AB-12")));

    runner->runs[0]->onExit(0);
    EXPECT_FALSE(controller->hasRunningSignIn());
    EXPECT_EQ(controller->signInState(), CLISignInState::idle);
    EXPECT_TRUE(enabled(AIService::kimi));
    EXPECT_EQ(controller->reading(), report(10));
}

TEST_F(ControllerFixture, GrokNeverOpensPrintedLinks)
{
    make(AIService::grok);
    controller->startSignIn(true);
    ASSERT_EQ(runner->runs.size(), 1u);
    EXPECT_EQ(provider->callCount(), 0u); // "Sign In Again" checks nothing first
    runner->runs[0]->onLine(QStringLiteral("Visit https://accounts.example/login"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ControllerFixture, ExitStatusesBecomeSignInStates)
{
    const struct {
        int status;
        bool wasEnabled;
        CLIUsageReading verification;
        CLISignInState state;
        bool installPageOpened;
        bool enabledAfter;
        Kind reading;
    } cases[] = {
        {127, false, {}, CLISignInState::notInstalled, true, false, Kind::notConnected},
        {1, false, {}, CLISignInState::failed, false, false, Kind::notConnected},
        {-1, false, {}, CLISignInState::failed, false, false, Kind::notConnected},
        {0, false, CLIUsageReading::of(Kind::notSignedIn), CLISignInState::failed, false, false, Kind::notConnected},
        // A connected tool whose new sign-in fails stays connected and is read again.
        {1, true, {}, CLISignInState::failed, false, true, Kind::reported},
        {0, true, CLIUsageReading::of(Kind::signInExpired), CLISignInState::failed, false, true, Kind::reported},
    };
    for (const auto& c : cases) {
        store.values.clear();
        opened.clear();
        runner->runs.clear();
        provider->answers.clear();
        make(AIService::grok, c.wasEnabled);
        controller->startSignIn(true);
        provider->answers = {report()};
        if (c.status == 0) {
            provider->answers.push_front(c.verification);
        }
        runner->runs.at(0)->onExit(c.status);
        EXPECT_EQ(controller->signInState(), c.state) << c.status;
        EXPECT_EQ(opened == QList<QUrl> {CLISignIn::forService(AIService::grok)->installPage}, c.installPageOpened)
            << c.status;
        EXPECT_EQ(enabled(AIService::grok), c.enabledAfter) << c.status;
        EXPECT_EQ(controller->reading().kind, c.reading) << c.status;
    }
}

TEST_F(ControllerFixture, ASecondSignInStopsTheFirstAndIgnoresItsLateExit)
{
    make(AIService::grok);
    controller->startSignIn(true);
    controller->startSignIn(true);
    ASSERT_EQ(runner->runs.size(), 2u);
    EXPECT_EQ(runner->runs[0]->stops, 1);
    EXPECT_EQ(runner->runs[1]->stops, 0);
    runner->runs[0]->onExit(-1);
    EXPECT_EQ(controller->signInState(), CLISignInState::waiting);
    EXPECT_TRUE(controller->hasRunningSignIn());

    // "Sign In" whose check-first fetch is overtaken by another attempt does nothing when it returns.
    provider->hold = true;
    controller->startSignIn(false);
    controller->startSignIn(true);
    provider->finish(0, report());
    EXPECT_FALSE(enabled(AIService::grok));
    EXPECT_EQ(runner->runs.size(), 3u);
}

TEST_F(ControllerFixture, AFetchInFlightWhenTheSignInEndsIsDropped)
{
    make(AIService::kimi, true);
    provider->hold = true;
    controller->refresh();
    controller->startSignIn(true);
    runner->runs[0]->onExit(0);
    ASSERT_EQ(provider->callCount(), 2u);
    provider->finish(1, report(77));
    EXPECT_EQ(controller->reading(), report(77));
    EXPECT_EQ(controller->signInState(), CLISignInState::idle);
    provider->finish(0, CLIUsageReading::of(Kind::signInExpired));
    EXPECT_EQ(controller->reading(), report(77));
    EXPECT_FALSE(controller->isFetching());
}

TEST_F(ControllerFixture, GoogleSignInOutcomes)
{
    make(AIService::gemini);
    provider->answers = {CLIUsageReading::of(Kind::notSignedIn), report()};
    controller->startSignIn(false);
    EXPECT_EQ(google->starts, 1);
    EXPECT_TRUE(runner->runs.empty());
    google->finish(std::nullopt);
    EXPECT_EQ(controller->signInState(), CLISignInState::idle);
    EXPECT_TRUE(enabled(AIService::gemini));

    controller->startSignIn(true);
    controller->startSignIn(true); // cancels the first
    EXPECT_EQ(google->cancels, 1);
    google->finish(CLISignInState::failed);
    EXPECT_EQ(controller->signInState(), CLISignInState::failed);
    EXPECT_TRUE(enabled(AIService::gemini));

    google->failsAtStart = true;
    controller->startSignIn(true);
    EXPECT_EQ(controller->signInState(), CLISignInState::failed);
    EXPECT_FALSE(controller->hasRunningSignIn());

    google->installed = false;
    controller->disconnect();
    controller->startSignIn(true);
    EXPECT_EQ(controller->signInState(), CLISignInState::notInstalled);
    EXPECT_EQ(opened, QList<QUrl> {CLISignIn::forService(AIService::gemini)->installPage});
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
}

TEST_F(ControllerFixture, ConnectedNeedsTheFlagAndASignIn)
{
    const struct {
        bool enabled;
        Kind kind;
        bool connected;
    } cases[] = {
        {true, Kind::notSignedIn, false}, {true, Kind::checking, true},     {true, Kind::signInExpired, true},
        {true, Kind::unavailable, true},  {true, Kind::reported, true},     {false, Kind::reported, false},
        {true, Kind::notConnected, false},
    };
    for (const auto& c : cases) {
        store.values.clear();
        make(AIService::gemini, c.enabled);
        provider->answers = {c.kind == Kind::reported ? report() : CLIUsageReading::of(c.kind)};
        provider->hold = c.kind == Kind::checking;
        if (c.kind != Kind::notConnected) {
            store.setObject(CLIConnectedFlag::key(AIService::gemini), true);
            controller->refresh();
            store.setObject(CLIConnectedFlag::key(AIService::gemini), c.enabled);
        }
        EXPECT_EQ(controller->countsAsConnected(), c.connected) << static_cast<int>(c.kind) << c.enabled;
        provider->hold = false;
    }
}

TEST_F(ControllerFixture, RefreshesRightAwayAndEveryFiveMinutes)
{
    make(AIService::kimi, true);
    ManualScheduler scheduler(&clock);
    provider->answers = {report(1), report(2), report(3)};
    {
        const Subscription timer = controller->startRefreshing(scheduler);
        EXPECT_EQ(provider->callCount(), 1u);
        scheduler.advance(std::chrono::seconds(299));
        EXPECT_EQ(provider->callCount(), 1u);
        scheduler.advance(std::chrono::seconds(1));
        EXPECT_EQ(provider->callCount(), 2u);
        EXPECT_EQ(provider->calls[1]->now, clock.now());
        EXPECT_EQ(controller->reading(), report(2));
    }
    scheduler.advance(std::chrono::seconds(600));
    EXPECT_EQ(provider->callCount(), 2u);
}

TEST(CLIUsageSetup, BuildsOneControllerPerToolOverItsFlag)
{
    InMemoryPreferenceStore store;
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    QObject parent;
    const CLIUsageControllers built = makeCLIUsageControllers(store, clock, scheduler, {}, &parent);
    ASSERT_EQ(built.controllers.size(), 3u);
    EXPECT_TRUE(built.google);
    for (const auto& [service, controller] : built.controllers) {
        EXPECT_EQ(controller->service(), service);
        EXPECT_EQ(controller->parent(), &parent);
        controller->refresh();
        EXPECT_EQ(controller->reading().kind, Kind::notConnected);
        EXPECT_FALSE(controller->countsAsConnected());
    }
    EXPECT_EQ(CLIConnectedFlag::key(AIService::grok), QStringLiteral("grokUsageConnected"));
    EXPECT_EQ(CLIConnectedFlag::key(AIService::gemini), QStringLiteral("geminiUsageConnected"));
    EXPECT_EQ(CLIConnectedFlag::key(AIService::kimi), QStringLiteral("kimiUsageConnected"));
    store.setObject(QStringLiteral("kimiUsageConnected"), QStringLiteral("true"));
    EXPECT_FALSE(CLIConnectedFlag(store, AIService::kimi).isEnabled());
    built.controllers.at(AIService::kimi)->disconnect();
    EXPECT_EQ(store.values.value(QStringLiteral("kimiUsageConnected")), QVariant(false));
}

TEST(CLIUsagePresentation, StatusTexts)
{
    const auto reported = [](std::optional<CLIUsageWindow> session, std::optional<CLIUsageWindow> weekly) {
        return CLIUsageReading::reported(session, weekly, std::nullopt, QDateTime::currentDateTimeUtc());
    };
    const struct {
        CLIUsageReading reading;
        AIService service;
        const char* text;
    } cases[] = {
        {CLIUsageReading::of(Kind::notConnected), AIService::grok, "Not connected"},
        {CLIUsageReading::of(Kind::notSignedIn), AIService::grok, "Not signed in to Grok: click Sign In"},
        {CLIUsageReading::of(Kind::notSignedIn), AIService::other, "Not signed in to Kimi: click Sign In"},
        {CLIUsageReading::of(Kind::signInExpired), AIService::gemini, "Gemini sign-in expired: click Sign In"},
        {CLIUsageReading::of(Kind::checking), AIService::kimi, "Checking\u2026"},
        {CLIUsageReading::of(Kind::unavailable), AIService::kimi, "Usage unavailable right now"},
        {reported(std::nullopt, window(42.4, QStringLiteral("Weekly limit"))), AIService::kimi,
         "Weekly limit: 42% used"},
        {reported(std::nullopt, window(150, QStringLiteral("Weekly limit"))), AIService::kimi,
         "Weekly limit: 100% used"},
        {reported(window(-3, QStringLiteral("5-hour limit")), window(90, QStringLiteral("Weekly limit"))),
         AIService::kimi, "5-hour limit: 0% used"},
        {reported(std::nullopt, std::nullopt), AIService::grok, "Connected"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusText(c.reading, c.service), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(cliRingID(AIService::grok), QStringLiteral("live.ring.grok"));
    EXPECT_EQ(cliRingID(AIService::gemini), QStringLiteral("live.ring.gemini"));
    EXPECT_EQ(cliRingID(AIService::kimi), QStringLiteral("live.ring.kimi"));
}

TEST(CLIUsagePresentation, Rings)
{
    const UsageCalendar calendar {QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates)};
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

    EXPECT_FALSE(usageRing(CLIUsageReading::of(Kind::notConnected), AIService::grok, now, AIRingWindow::session));
    EXPECT_FALSE(usageRing(CLIUsageReading::of(Kind::notSignedIn), AIService::grok, now, AIRingWindow::session));

    const auto status = usageRing(CLIUsageReading::of(Kind::checking), AIService::grok, now, AIRingWindow::session,
                                  calendar);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->id, QStringLiteral("live.ring.grok"));
    EXPECT_EQ(status->logo, (RingLogo {QStringLiteral("icon/grok"), QSizeF(16, 15.5)}));
    EXPECT_EQ(status->accent, RingAccent::blue);
    EXPECT_TRUE(status->isUnknown);
    EXPECT_EQ(status->fraction, 0);
    AIUsageDetails statusDetails;
    statusDetails.serviceName = QStringLiteral("Grok");
    statusDetails.lastUsed = QStringLiteral("Checking\u2026");
    statusDetails.sessionTitle = QStringLiteral("Session");
    statusDetails.weeklyTitle = QStringLiteral("Weekly");
    statusDetails.statusOnly = true;
    EXPECT_EQ(status->details, statusDetails);

    // The ring setting says weekly, but only a session window is there.
    const CLIUsageReading sessionOnly = CLIUsageReading::reported(
        window(64, QStringLiteral("Pro quota"), 60, now.addSecs(3600)), std::nullopt, std::nullopt, now);
    const auto ring = usageRing(sessionOnly, AIService::gemini, now, AIRingWindow::weekly, calendar);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->accent, RingAccent::cyan);
    EXPECT_DOUBLE_EQ(ring->fraction, 0.64);
    EXPECT_FALSE(ring->isUnknown);
    EXPECT_EQ(ring->details->sessionResets, resetsText(now.addSecs(3600), now, calendar));
    EXPECT_TRUE(ring->details->sessionResets.startsWith(QStringLiteral("Resets ")));
    EXPECT_EQ(ring->details->weeklyNote, QStringLiteral("Not reported"));
    EXPECT_EQ(ring->details->sessionNote, std::nullopt);
    EXPECT_EQ(ring->details->sessionUsed, std::optional<std::optional<double>>(0.64));
    EXPECT_EQ(ring->details->weeklyUsed, std::nullopt);
    EXPECT_TRUE(ring->details->lastUsed.startsWith(QStringLiteral("Checked at ")));

    const CLIUsageReading none = CLIUsageReading::reported(std::nullopt, std::nullopt, std::nullopt, now);
    const auto empty = usageRing(none, AIService::kimi, now, AIRingWindow::session, calendar);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->accent, RingAccent::violet);
    EXPECT_TRUE(empty->isUnknown);
    EXPECT_EQ(empty->fraction, 0);
    EXPECT_EQ(empty->details->sessionNote, QStringLiteral("Not reported"));
    EXPECT_EQ(empty->details->weeklyNote, QStringLiteral("Not reported"));
    EXPECT_EQ(empty->details->sessionUsed, std::optional<std::optional<double>>(std::optional<double>()));

    const CLIUsageReading both = CLIUsageReading::reported(window(150, QStringLiteral("5-hour limit")),
                                                           window(std::nan(""), QStringLiteral("Weekly limit")),
                                                           std::nullopt, now);
    EXPECT_EQ(usageRing(both, AIService::kimi, now, AIRingWindow::session, calendar)->fraction, 1.0);
    EXPECT_EQ(usageRing(both, AIService::kimi, now, AIRingWindow::weekly, calendar)->fraction, 0.0);

    // Reset texts: empty once the reset has passed.
    EXPECT_EQ(cliResetText(window(1, QString(), 60, now), now, calendar), QString());
    EXPECT_EQ(cliResetText(std::nullopt, now, calendar), QString());
}

// Each command-line tool has one description, which its ring, its status texts and its sign-in
// read; the other services have none.
TEST(CLIUsagePresentation, EachToolHasOneDescriptionThatItsRingTextsAndSignInRead)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    const CLIUsageReading checking = CLIUsageReading::of(Kind::checking);
    for (const AIService service : allCases<AIService>()) {
        SCOPED_TRACE(toText(service).toStdString());
        const std::optional<CLITool> tool = cliTool(service);
        ASSERT_EQ(tool.has_value(), AIServices::isCommandLineService(service));
        if (!tool) {
            EXPECT_FALSE(CLISignIn::forService(service));
            continue;
        }
        const auto ring = usageRing(checking, service, now, AIRingWindow::session);
        const QString notSignedIn = statusText(CLIUsageReading::of(Kind::notSignedIn), service);
        EXPECT_EQ(tool->service, service);
        EXPECT_EQ(tool->name, title(service));
        EXPECT_EQ(tool->signIn.name, tool->name);
        EXPECT_EQ(CLISignIn::forService(service), tool->signIn);
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->logo, tool->logo);
        EXPECT_EQ(ring->accent, tool->accent);
        EXPECT_EQ(ring->details->serviceName, tool->name);
        EXPECT_EQ(notSignedIn, QStringLiteral("Not signed in to %1: click Sign In").arg(tool->name));
        EXPECT_FALSE(tool->introduction.isEmpty());
        EXPECT_FALSE(tool->longName.isEmpty());
    }
    EXPECT_EQ(cliTool(AIService::kimi)->logo, (RingLogo {QStringLiteral("icon/kimi"), QSizeF(16, 16)}));
    EXPECT_EQ(cliTool(AIService::gemini)->longName, QStringLiteral("Gemini CLI"));
    EXPECT_EQ(cliTool(AIService::grok)->longName, QStringLiteral("Grok's command-line tool"));
    EXPECT_TRUE(cliTool(AIService::grok)->warning.isEmpty());
    EXPECT_FALSE(cliTool(AIService::gemini)->warning.isEmpty());
}

} // namespace
