#include "ai_usage/CodexUsage.h"

#include "support/LogCapture.h"
#include "core/Clock.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "fakes/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using Kind = CodexUsageReading::Kind;
using Server = brenlux::test::LoopbackHttpServer;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

CodexUsageWindow window(double used, std::optional<qint64> minutes = std::nullopt,
                        std::optional<QDateTime> resetsAt = std::nullopt)
{
    return {used, minutes, resetsAt};
}

TEST(CodexAuth, ReadsTheSignInFile)
{
    using Status = CodexAuth::Status;
    const struct {
        QByteArray bytes;
        Status expected;
    } cases[] = {
        {R"({"tokens":{"access_token":"tok","account_id":"acc"}})", {Status::Kind::signedIn, {"tok", QStringLiteral("acc")}}},
        {R"({"tokens":{"access_token":"tok","account_id":""}})", {Status::Kind::signedIn, {"tok", std::nullopt}}},
        {R"({"tokens":{"access_token":"tok","account_id":7}})", {Status::Kind::signedIn, {"tok", std::nullopt}}},
        {R"({"tokens":{"access_token":"tok"},"OPENAI_API_KEY":"sk"})", {Status::Kind::signedIn, {"tok", std::nullopt}}},
        {R"({"tokens":{"access_token":""},"OPENAI_API_KEY":"sk"})", {Status::Kind::apiKeyOnly, {}}},
        {R"({"OPENAI_API_KEY":"sk"})", {Status::Kind::apiKeyOnly, {}}},
        {R"({"OPENAI_API_KEY":""})", {}},
        {R"({"tokens":"tok"})", {}},
        {R"({"tokens":{"access_token":5}})", {}},
        {R"([{"tokens":{"access_token":"tok"}}])", {}},
        {"not json", {}},
        {"", {}},
        // Values that would break out of their header field.
        {R"({"tokens":{"access_token":"tok\r\nX-Evil: 1"}})", {}},
        {R"({"tokens":{"access_token":"tok","account_id":"a\nb"}})", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodexAuth::read(c.bytes), c.expected) << c.bytes.constData();
    }
}

TEST(CodexUsageReading, ParsesAnswersAndAssignsWindows)
{
    const QDateTime reset = QDateTime::fromSecsSinceEpoch(1767700000, Qt::UTC);
    const auto answer = [](const QByteArray& primary, const QByteArray& secondary) {
        QByteArray limits = "{";
        if (!primary.isEmpty()) {
            limits += "\"primary_window\":" + primary;
        }
        if (!secondary.isEmpty()) {
            limits += QByteArray(primary.isEmpty() ? "" : ",") + "\"secondary_window\":" + secondary;
        }
        return "{\"plan_type\":\"plus\",\"rate_limit\":" + limits + "}}";
    };
    const auto reported = [](std::optional<CodexUsageWindow> session, std::optional<CodexUsageWindow> weekly) {
        return CodexUsageReading::reported(session, weekly, QStringLiteral("plus"), kNow);
    };
    const struct {
        QByteArray body;
        CodexUsageReading expected;
    } cases[] = {
        {answer(R"({"used_percent":20,"limit_window_seconds":604800,"reset_at":1767700000})",
                R"({"used_percent":5,"limit_window_seconds":18000})"),
         reported(window(5, 300), window(20, 10080, reset))},
        {answer(R"({"used_percent":5,"limit_window_seconds":17950})", ""), reported(window(5, 300), std::nullopt)},
        {answer(R"({"used_percent":5,"limit_window_seconds":3600})", ""), reported(window(5, 60), std::nullopt)},
        {answer(R"({"used_percent":5,"limit_window_seconds":18000})", R"({"used_percent":9,"limit_window_seconds":3600})"),
         reported(window(5, 300), std::nullopt)},
        {answer(R"({"used_percent":1})", R"({"used_percent":2})"), reported(window(1), window(2))},
        {answer(R"({"used_percent":130})", R"({"used_percent":-5})"), reported(window(100), window(0))},
        {answer(R"({"used_percent":true})", R"({"used_percent":"5"})"), reported(std::nullopt, std::nullopt)},
        {answer(R"({"used_percent":1,"limit_window_seconds":0,"reset_at":-4})", ""), reported(window(1), std::nullopt)},
        {answer(R"({"used_percent":1,"limit_window_seconds":1e300})", ""), reported(window(1), std::nullopt)},
        {R"({"plan_type":"plus"})", reported(std::nullopt, std::nullopt)},
        {R"({"plan_type":"plus","rate_limit":[1]})", reported(std::nullopt, std::nullopt)},
        {R"({"rate_limit":{}})", CodexUsageReading::of(Kind::unavailable)},
        {R"({"plan_type":3})", CodexUsageReading::of(Kind::unavailable)},
        {"[]", CodexUsageReading::of(Kind::unavailable)},
        {"{", CodexUsageReading::of(Kind::unavailable)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodexUsageReading::parse(c.body, kNow), c.expected) << c.body.constData();
    }
}

TEST(CodexUsageReading, StatusTextsAndRing)
{
    const UsageCalendar calendar {QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates)};
    const auto withSession = CodexUsageReading::reported(window(42.5, 300, kNow.addSecs(3600)),
                                                         window(10, 10080, kNow.addDays(2)),
                                                         QStringLiteral("pro plan"), kNow.addSecs(-60));
    EXPECT_EQ(withSession.statusText(), QStringLiteral("5-hour limit: 43% used (Pro Plan)"));
    EXPECT_EQ(CodexUsageReading::reported(std::nullopt, std::nullopt, QStringLiteral("PLUS"), kNow).statusText(),
              QStringLiteral("Connected (Plus)"));
    EXPECT_EQ(CodexUsageReading::of(Kind::checking).statusText(), QStringLiteral("Checking\u2026"));
    EXPECT_EQ(CodexUsageReading::of(Kind::apiKeyOnly).statusText(), QStringLiteral("Codex uses an API key: no plan limits"));

    const auto ring = withSession.usageRing(kNow, AIRingWindow::session, calendar);
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(ring->id, QStringLiteral("live.ring.codex"));
    EXPECT_EQ(ring->logo, (RingLogo {QStringLiteral("icon/openai"), QSizeF(17, 18)}));
    EXPECT_EQ(ring->accent, RingAccent::yellow);
    EXPECT_DOUBLE_EQ(ring->fraction, 0.425);
    EXPECT_DOUBLE_EQ(withSession.usageRing(kNow, AIRingWindow::weekly, calendar)->fraction, 0.1);
    const AIUsageDetails& details = *ring->details;
    EXPECT_EQ(details.serviceName, QStringLiteral("Codex"));
    EXPECT_EQ(details.weeklyTitle, QStringLiteral("Weekly limit"));
    EXPECT_TRUE(details.sessionResets.startsWith(QStringLiteral("Resets 10:00"))) << details.sessionResets.toStdString();
    EXPECT_TRUE(details.weeklyResets.startsWith(QStringLiteral("Resets Wed 9:00"))) << details.weeklyResets.toStdString();
    EXPECT_TRUE(details.lastUsed.startsWith(QStringLiteral("Checked at 8:59"))) << details.lastUsed.toStdString();
    EXPECT_EQ(details.sessionUsed, std::optional<std::optional<double>>(0.425));
    EXPECT_EQ(details.weeklyUsed, 0.1);

    EXPECT_EQ(codexResetText(window(1, 300, kNow.addSecs(-1)), kNow, calendar), QString());
    EXPECT_EQ(codexResetText(std::nullopt, kNow, calendar), QString());

    const auto noWindows = CodexUsageReading::reported(std::nullopt, std::nullopt, QStringLiteral("plus"), kNow)
                               .usageRing(kNow, AIRingWindow::weekly, calendar);
    EXPECT_TRUE(noWindows->isUnknown);
    EXPECT_EQ(noWindows->fraction, 0);
    EXPECT_TRUE(noWindows->details->sessionUsed.has_value());
    EXPECT_FALSE(noWindows->details->sessionUsed->has_value());

    const auto onlyWeekly = CodexUsageReading::reported(std::nullopt, window(30), QStringLiteral("plus"), kNow);
    EXPECT_DOUBLE_EQ(onlyWeekly.usageRing(kNow, AIRingWindow::session, calendar)->fraction, 0.3);

    EXPECT_FALSE(CodexUsageReading::of(Kind::notConnected).usageRing(kNow, AIRingWindow::session).has_value());
    const auto expired = CodexUsageReading::of(Kind::signInExpired).usageRing(kNow, AIRingWindow::session);
    EXPECT_TRUE(expired->isUnknown);
    EXPECT_TRUE(expired->details->statusOnly);
    EXPECT_EQ(expired->details->lastUsed, QStringLiteral("Sign in to Codex again"));
    EXPECT_FALSE(expired->details->sessionUsed.has_value());
}

class CodexUsageControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = root.filePath(QStringLiteral(".codex"));
        QDir().mkpath(folder);
    }
    void writeAuth(const QByteArray& bytes)
    {
        QFile file(folder + QStringLiteral("/auth.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::unique_ptr<CodexUsageController> make(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        fetcher = std::make_shared<NetworkCodexUsageFetcher>(server.origin(), timeout);
        return std::make_unique<CodexUsageController>(
            FolderBookmarkStore(preferences, QLatin1StringView(FolderBookmarkStore::kCodexKey)), fetcher, clock);
    }
    bool settle(CodexUsageController& controller)
    {
        return brenlux::test::waitUntil([&] { return !controller.isFetching(); }, 15000);
    }

    QTemporaryDir root;
    QString folder;
    Server server;
    std::shared_ptr<NetworkCodexUsageFetcher> fetcher;
    brenlux::test::InMemoryPreferenceStore preferences;
    ManualClock clock {kNow};
};

const QByteArray kAnswer = R"({"plan_type":"plus","rate_limit":{"primary_window":{"used_percent":25,"limit_window_seconds":18000}}})";

TEST_F(CodexUsageControllerTest, SendsTheExactRequestAndShowsTheAnswer)
{
    writeAuth(R"({"tokens":{"access_token":"secret-token","account_id":"acct-123"}})");
    auto controller = make();
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);

    server.enqueue(Server::Response::json(kAnswer));
    controller->connectFolder(folder);
    EXPECT_EQ(preferences.values.value(QStringLiteral("codexUsageFolderBookmark")).toByteArray(), folder.toUtf8());
    EXPECT_EQ(controller->reading().kind, Kind::checking);
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading(), CodexUsageReading::reported(window(25, 300), std::nullopt, QStringLiteral("plus"), kNow));
    EXPECT_TRUE(controller->countsAsConnected());

    ASSERT_EQ(server.requestCount(), 1);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/backend-api/wham/usage");
    EXPECT_EQ(request.header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(request.header("ChatGPT-Account-Id"), "acct-123");
    EXPECT_EQ(request.header("User-Agent"), "Brenlux");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_FALSE(request.hasHeader("Cookie"));
    const QList<QByteArray> names = request.headerNames();
    EXPECT_LT(names.indexOf("Authorization"), names.indexOf("ChatGPT-Account-Id"));
    EXPECT_LT(names.indexOf("ChatGPT-Account-Id"), names.indexOf("User-Agent"));
    EXPECT_LT(names.indexOf("User-Agent"), names.indexOf("Accept"));

    // Without an account id the field is left out.
    writeAuth(R"({"tokens":{"access_token":"secret-token"}})");
    server.enqueue(Server::Response::json(kAnswer));
    controller->refresh();
    ASSERT_TRUE(settle(*controller));
    EXPECT_FALSE(server.requests().back().hasHeader("ChatGPT-Account-Id"));
}

TEST_F(CodexUsageControllerTest, FailuresKeepAReportOnShowAndRefusalsAskToSignInAgain)
{
    writeAuth(R"({"tokens":{"access_token":"tok"}})");
    auto controller = make(std::chrono::milliseconds(1500));
    server.enqueue(Server::Response::json("{}", 500));
    controller->connectFolder(folder);
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading().kind, Kind::unavailable);

    server.enqueue(Server::Response::json(kAnswer));
    controller->refresh();
    EXPECT_EQ(controller->reading().kind, Kind::checking);
    ASSERT_TRUE(settle(*controller));
    const CodexUsageReading report = controller->reading();
    ASSERT_EQ(report.kind, Kind::reported);

    Server::Response silent;
    silent.silent = true;
    const Server::Response failures[] = {Server::Response::json("{}", 500), Server::Response::json("{}", 204), silent,
                                         Server::Response::json(QByteArray(1'000'001, ' '))};
    for (const auto& failure : failures) {
        clock.setNow(clock.now().addSecs(60));
        server.enqueue(failure);
        controller->refresh();
        EXPECT_EQ(controller->reading(), report); // still on show while checking again
        ASSERT_TRUE(settle(*controller));
        EXPECT_EQ(controller->reading(), report) << failure.status;
    }

    // A 200 answer that cannot be read replaces the report.
    server.enqueue(Server::Response::json("{\"x\":1}"));
    controller->refresh();
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading().kind, Kind::unavailable);

    for (int status : {401, 403}) {
        server.enqueue(Server::Response::json("{}", status));
        controller->refresh();
        ASSERT_TRUE(settle(*controller));
        EXPECT_EQ(controller->reading().kind, Kind::signInExpired) << status;
        EXPECT_EQ(controller->statusText(), QStringLiteral("Sign in to Codex again"));
    }
}

TEST_F(CodexUsageControllerTest, OneFetchAtATimeAndDisconnectDropsTheFetchInFlight)
{
    writeAuth(R"({"tokens":{"access_token":"tok"}})");
    auto controller = make();
    Server::Response slow = Server::Response::json(kAnswer);
    slow.delay = std::chrono::milliseconds(800);
    server.enqueue(slow);
    controller->connectFolder(folder);
    controller->refresh();
    controller->refresh();
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return server.requestCount() == 1; }));
    EXPECT_TRUE(controller->isFetching());

    controller->disconnectFolder();
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    EXPECT_FALSE(controller->isFetching());
    EXPECT_EQ(preferences.values.value(QStringLiteral("codexUsageFolderBookmark")), QVariant(QByteArray()));
    // The answer arrives and is dropped.
    brenlux::test::waitUntil([] { return false; }, 1500);
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(controller->countsAsConnected());
}

TEST_F(CodexUsageControllerTest, AControllerGoneBeforeTheAnswerIsLeftAlone)
{
    writeAuth(R"({"tokens":{"access_token":"tok"}})");
    auto controller = make();
    Server::Response slow = Server::Response::json(kAnswer);
    slow.delay = std::chrono::milliseconds(300);
    server.enqueue(slow);
    controller->connectFolder(folder);
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return server.requestCount() == 1; }));
    std::weak_ptr<NetworkCodexUsageFetcher> watch = fetcher;
    controller.reset();
    fetcher.reset();
    // The fetch in flight keeps its fetcher until the answer comes, then lets go of it.
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(brenlux::test::waitUntil([&] { return watch.expired(); }, 15000));
}

TEST_F(CodexUsageControllerTest, SignInFileStates)
{
    auto controller = make();
    controller->connectFolder(folder);
    EXPECT_EQ(controller->reading().kind, Kind::notSignedIn);

    writeAuth(R"({"OPENAI_API_KEY":"sk-1"})");
    controller->refresh();
    EXPECT_EQ(controller->reading().kind, Kind::apiKeyOnly);

    writeAuth("[]");
    controller->refresh();
    EXPECT_EQ(controller->reading().kind, Kind::notSignedIn);

    QByteArray exact = R"({"OPENAI_API_KEY":"sk-1"})";
    exact += QByteArray(CodexUsageController::kMaxAuthFileBytes - exact.size(), ' ');
    writeAuth(exact);
    controller->refresh();
    EXPECT_EQ(controller->reading().kind, Kind::apiKeyOnly);
    writeAuth(exact + ' ');
    controller->refresh();
    EXPECT_EQ(controller->reading().kind, Kind::folderUnavailable);
    EXPECT_EQ(controller->statusText(), QStringLiteral("Can't open the folder: connect again"));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CodexUsageControllerTest, ConnectRefusesOtherFolders)
{
    auto controller = make();
    for (const char* name : {".Codex", "codex"}) {
        const QString other = root.filePath(QLatin1StringView(name));
        QDir().mkpath(other);
        controller->connectFolder(other);
        EXPECT_EQ(controller->setupMessage(), QStringLiteral("Choose the folder named .codex in your home folder."));
        EXPECT_EQ(controller->reading().kind, Kind::notConnected);
        EXPECT_FALSE(preferences.contains(QStringLiteral("codexUsageFolderBookmark")));
    }
    controller->connectFolder(root.filePath(QStringLiteral("missing/.codex")));
    EXPECT_EQ(controller->reading().kind, Kind::folderUnavailable);
    EXPECT_TRUE(controller->setupMessage().has_value()); // left as it was

    controller->connectFolder(folder);
    EXPECT_EQ(controller->setupMessage(), std::nullopt);
    EXPECT_EQ(controller->reading().kind, Kind::notSignedIn);

    // A restart with a bookmark of a folder that is gone.
    preferences.values.insert(QStringLiteral("codexUsageFolderBookmark"), root.filePath(QStringLiteral("gone/.codex")).toUtf8());
    auto restarted = make();
    EXPECT_EQ(restarted->reading().kind, Kind::folderUnavailable);
}

TEST_F(CodexUsageControllerTest, NoTokenOrAccountIdReachesTheLog)
{
    writeAuth(R"({"tokens":{"access_token":"tok-SECRET-4242","account_id":"acct-SECRET-7"}})");
    brenlux::test::LogCapture log;
    auto controller = make(std::chrono::milliseconds(1500));
    Server::Response silent;
    silent.silent = true;
    server.enqueue(Server::Response::json(kAnswer));
    server.enqueue(Server::Response::json("{}", 401));
    server.enqueue(Server::Response::json("{}", 500));
    server.enqueue(silent);
    server.enqueue(Server::Response::redirect("http://localhost:1/elsewhere"));
    controller->connectFolder(folder);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(settle(*controller));
        controller->refresh();
    }
    ASSERT_TRUE(settle(*controller));
    EXPECT_FALSE(log.messages().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("SECRET")));
}

} // namespace
