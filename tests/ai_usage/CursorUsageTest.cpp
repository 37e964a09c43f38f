#include "ai_usage/CursorUsage.h"

#include "CursorFixture.h"
#include "support/LogCapture.h"
#include "core/Clock.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "fakes/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using Kind = CursorUsageReading::Kind;
using brenlux::test::jwt;
using brenlux::test::writeStateDatabase;
using Server = brenlux::test::LoopbackHttpServer;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

TEST(CursorAuth, DerivesTheUserIdFromTheToken)
{
    const struct {
        QString token;
        std::optional<QString> userID;
    } cases[] = {
        {jwt(R"({"sub":"auth0|user_01ABC"})"), QStringLiteral("user_01ABC")},
        {jwt(R"({"sub":"github|12|user-9"})"), QStringLiteral("user-9")},
        {jwt(R"({"sub":"plainid"})"), QStringLiteral("plainid")},
        {jwt(R"({"sub":"auth0|"})"), QStringLiteral("auth0")},
        {jwt(R"({"sub":"caf\u00e9"})"), QStringLiteral("caf\u00e9")},
        {jwt(R"({"sub":"auth0|user.1"})"), std::nullopt},
        {jwt(R"({"sub":"auth0|user 1"})"), std::nullopt},
        {jwt(R"({"sub":"|"})"), std::nullopt},
        {jwt(R"({"sub":""})"), std::nullopt},
        {jwt(R"({"sub":5})"), std::nullopt},
        {jwt(R"(["sub"])"), std::nullopt},
        {jwt("not json"), std::nullopt},
        {QStringLiteral("a.b"), std::nullopt},
        {QStringLiteral("a..b"), std::nullopt},
        {QStringLiteral("a.!!!.c"), std::nullopt},
        {QString(), std::nullopt},
        {jwt(R"({"sub":"auth0|u1"})") + QStringLiteral("\r\nX: y"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto credentials = CursorAuth::credentials(c.token);
        EXPECT_EQ(credentials ? std::optional(credentials->userID) : std::nullopt, c.userID) << c.token.toStdString();
        if (credentials) {
            EXPECT_EQ(credentials->accessToken, c.token);
        }
    }
}

TEST(CursorUsageReading, ParsesAnswers)
{
    const QDateTime month(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const struct {
        QByteArray body;
        CursorUsageReading expected;
    } cases[] = {
        {R"({"gpt-4":{"numRequests":42,"maxRequestUsage":500},"startOfMonth":"2026-01-01T00:00:00.000Z"})",
         CursorUsageReading::reported(42, 500, month, kNow)},
        {R"({"gpt-4":{"numRequests":42.9,"maxRequestUsage":500.7},"startOfMonth":"2026-01-01T00:00:00Z"})",
         CursorUsageReading::reported(42, 500, month, kNow)},
        {R"({"gpt-4":{"numRequests":7,"maxRequestUsage":10},"startOfMonth":"first of the month"})",
         CursorUsageReading::reported(7, 10, std::nullopt, kNow)},
        {R"({"gpt-4":{"numRequests":7,"maxRequestUsage":10},"startOfMonth":5})", CursorUsageReading::reported(7, 10, std::nullopt, kNow)},
        {R"({"gpt-4":{"numRequests":7}})", CursorUsageReading::noLimit(7, kNow)},
        {R"({"gpt-4":{"numRequests":7,"maxRequestUsage":0}})", CursorUsageReading::noLimit(7, kNow)},
        {R"({"gpt-4":{"numRequests":7,"maxRequestUsage":-5}})", CursorUsageReading::noLimit(7, kNow)},
        {R"({"gpt-4":{"numRequests":7,"maxRequestUsage":0.5}})", CursorUsageReading::noLimit(7, kNow)},
        {R"({"gpt-4":{"numRequests":7,"maxRequestUsage":null}})", CursorUsageReading::noLimit(7, kNow)},
        {R"({"gpt-4":{"numRequests":-3}})", CursorUsageReading::noLimit(0, kNow)},
        {R"({"gpt-4":{"numRequests":true,"maxRequestUsage":true}})", CursorUsageReading::reported(1, 1, std::nullopt, kNow)},
        {R"({"gpt-4":{"numRequests":"7"}})", CursorUsageReading::of(Kind::unavailable)},
        {R"({"gpt-4":{}})", CursorUsageReading::of(Kind::unavailable)},
        {R"({"gpt-4":[]})", CursorUsageReading::of(Kind::unavailable)},
        {R"({"gpt-3":{"numRequests":1}})", CursorUsageReading::of(Kind::unavailable)},
        {"[]", CursorUsageReading::of(Kind::unavailable)},
        {"", CursorUsageReading::of(Kind::unavailable)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CursorUsageReading::parse(c.body, kNow), c.expected) << c.body.constData();
    }
}

TEST(CursorUsageReading, StatusTextsAndRing)
{
    const auto reported = CursorUsageReading::reported(42, 500, std::nullopt, kNow);
    EXPECT_EQ(reported.statusText(), QStringLiteral("42 of 500 requests this month"));
    const auto ring = reported.usageRing();
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(ring->id, QStringLiteral("live.ring.cursor"));
    EXPECT_EQ(ring->logo, (RingLogo {QStringLiteral("icon/cursor"), QSizeF(14.6536, 16.7014)}));
    EXPECT_EQ(ring->accent, RingAccent::violet);
    EXPECT_DOUBLE_EQ(ring->fraction, 0.084);
    EXPECT_FALSE(ring->isUnknown);
    EXPECT_EQ(ring->details->serviceName, QStringLiteral("Cursor"));
    EXPECT_EQ(ring->details->sessionTitle, QStringLiteral("This month"));
    EXPECT_EQ(ring->details->weeklyTitle, QString());
    EXPECT_EQ(ring->details->lastUsed, QStringLiteral("42 of 500 requests this month"));
    EXPECT_FALSE(ring->details->statusOnly);
    EXPECT_FALSE(ring->details->sessionUsed.has_value());

    const auto over = CursorUsageReading::reported(600, 500, std::nullopt, kNow);
    EXPECT_EQ(over.usageRing()->fraction, 1.0);
    EXPECT_EQ(over.statusText(), QStringLiteral("600 of 500 requests this month"));

    const auto noLimit = CursorUsageReading::noLimit(1234567, kNow);
    EXPECT_EQ(noLimit.statusText(), QStringLiteral("1234567 requests this month (no request limit)"));
    EXPECT_TRUE(noLimit.usageRing()->isUnknown);
    EXPECT_TRUE(noLimit.usageRing()->details->statusOnly);
    EXPECT_EQ(noLimit.usageRing()->fraction, 0);

    EXPECT_FALSE(CursorUsageReading::of(Kind::notConnected).usageRing().has_value());
    EXPECT_EQ(CursorUsageReading::of(Kind::notSignedIn).usageRing()->details->lastUsed, QStringLiteral("Sign in to Cursor first"));
}

TEST(CursorStateDatabase, ReadsTheTokenReadOnly)
{
    QTemporaryDir root;
    // A path that must be encoded in the file URI.
    const QString folder = root.filePath(QStringLiteral("odd #1 ?x=%41&mode=rw/globalStorage"));
    const QString token = jwt(R"({"sub":"auth0|u1"})");
    writeStateDatabase(folder, QVariant(QStringLiteral("\"") + token + QStringLiteral("\"\n")));
    const QString databasePath = folder + QStringLiteral("/state.vscdb");
    const QByteArray before = [&] {
        QFile file(databasePath);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }();
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files);

    EXPECT_EQ(readCursorAccessToken(folder), CursorTokenRead(token));
    QFile file(databasePath);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), filesBefore);
    EXPECT_TRUE(cursorDatabaseUri(databasePath).contains(QStringLiteral("%23")));
    EXPECT_TRUE(cursorDatabaseUri(databasePath).endsWith(QStringLiteral("?mode=ro&immutable=1")));

    // A database whose file cannot be written is still read.
    QFile::setPermissions(databasePath, QFileDevice::ReadOwner);
    EXPECT_EQ(readCursorAccessToken(folder), CursorTokenRead(token));
}

TEST(CursorStateDatabase, MissingTokensAndBrokenDatabases)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("globalStorage"));
    QDir().mkpath(folder);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(readCursorAccessToken(folder)));

    writeStateDatabase(folder, std::nullopt);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(readCursorAccessToken(folder)));
    writeStateDatabase(folder, QVariant(QMetaType(QMetaType::QString)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(readCursorAccessToken(folder)));
    writeStateDatabase(folder, QVariant(QStringLiteral(" \"\" \n")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(readCursorAccessToken(folder)));

    const QString other = root.filePath(QStringLiteral("other/globalStorage"));
    writeStateDatabase(other, std::nullopt, false);
    EXPECT_EQ(readCursorAccessToken(other), CursorTokenRead(CursorDatabaseError::cannotQuery));

    QFile garbage(folder + QStringLiteral("/state.vscdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write(QByteArray(4096, 'z'));
    garbage.close();
    EXPECT_TRUE(std::holds_alternative<CursorDatabaseError>(readCursorAccessToken(folder)));
}

class CursorUsageControllerTest : public ::testing::Test {
protected:
    void SetUp() override { folder = root.filePath(QStringLiteral("Cursor/User/globalStorage")); }
    std::unique_ptr<CursorUsageController> make(std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                                CursorTokenReader reader = readCursorAccessToken)
    {
        auto fetcher = std::make_shared<NetworkCursorUsageFetcher>(server.origin(), timeout);
        return std::make_unique<CursorUsageController>(
            FolderBookmarkStore(preferences, QLatin1StringView(FolderBookmarkStore::kCursorKey)), fetcher, clock,
            nullptr, std::move(reader));
    }
    // Waits until the token read and the fetch are done.
    bool settle(CursorUsageController& controller)
    {
        return brenlux::test::waitUntil([&] { return !controller.isReadingSignIn() && !controller.isFetching(); },
                                        15000);
    }

    QTemporaryDir root;
    QString folder;
    Server server;
    brenlux::test::InMemoryPreferenceStore preferences;
    ManualClock clock {kNow};
    const QString token = jwt(R"({"sub":"auth0|user_SECRET1"})");
};

const QByteArray kAnswer = R"({"gpt-4":{"numRequests":42,"maxRequestUsage":500}})";

TEST_F(CursorUsageControllerTest, SendsTheSessionCookieAndShowsTheAnswer)
{
    writeStateDatabase(folder, QVariant(token));
    auto controller = make();
    server.enqueue(Server::Response::json(kAnswer));
    controller->connectFolder(folder);
    EXPECT_EQ(preferences.values.value(QStringLiteral("cursorUsageFolderBookmark")).toByteArray(), folder.toUtf8());
    EXPECT_EQ(controller->reading().kind, Kind::checking);
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading(), CursorUsageReading::reported(42, 500, std::nullopt, kNow));

    ASSERT_EQ(server.requestCount(), 1);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/usage?user=user_SECRET1");
    EXPECT_EQ(request.header("Cookie"), "WorkosCursorSessionToken=user_SECRET1%3A%3A" + token.toUtf8());
    EXPECT_EQ(request.header("User-Agent"), "Brenlux");
    EXPECT_EQ(request.header("Accept"), "application/json");
    const QList<QByteArray> names = request.headerNames();
    EXPECT_LT(names.indexOf("Cookie"), names.indexOf("User-Agent"));
    EXPECT_LT(names.indexOf("User-Agent"), names.indexOf("Accept"));
}

TEST_F(CursorUsageControllerTest, FailuresKeepTheAnswerAndRefusalsAskToSignInAgain)
{
    writeStateDatabase(folder, QVariant(token));
    auto controller = make(std::chrono::milliseconds(1500));
    server.enqueue(Server::Response::json("{}", 502));
    controller->connectFolder(folder);
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading().kind, Kind::unavailable);
    EXPECT_EQ(controller->statusText(), QStringLiteral("Usage unavailable right now"));

    server.enqueue(Server::Response::json(R"({"gpt-4":{"numRequests":3}})"));
    controller->refresh();
    ASSERT_TRUE(settle(*controller));
    const CursorUsageReading answer = controller->reading();
    ASSERT_EQ(answer.kind, Kind::noLimit);

    Server::Response silent;
    silent.silent = true;
    for (const auto& failure : {Server::Response::json("{}", 500), silent, Server::Response::json(QByteArray(1'000'001, ' '))}) {
        server.enqueue(failure);
        controller->refresh();
        EXPECT_EQ(controller->reading(), answer);
        ASSERT_TRUE(settle(*controller));
        EXPECT_EQ(controller->reading(), answer);
    }
    for (int status : {401, 403}) {
        server.enqueue(Server::Response::json("{}", status));
        controller->refresh();
        ASSERT_TRUE(settle(*controller));
        EXPECT_EQ(controller->reading().kind, Kind::signInExpired) << status;
    }
}

TEST_F(CursorUsageControllerTest, FolderAndTokenStates)
{
    auto controller = make();
    for (const char* name : {"User", "GlobalStorage", "globalstorage"}) {
        const QString other = root.filePath(QLatin1StringView(name));
        QDir().mkpath(other);
        controller->connectFolder(other);
        EXPECT_EQ(controller->setupMessage(), QStringLiteral("Choose the folder named globalStorage inside Cursor's User folder."));
        EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    }
    QDir().mkpath(folder);
    controller->connectFolder(folder);
    EXPECT_EQ(controller->setupMessage(), std::nullopt);
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading().kind, Kind::notSignedIn);

    writeStateDatabase(folder, QVariant(jwt(R"({"sub":"auth0|bad.id"})")));
    controller->refresh();
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading().kind, Kind::notSignedIn);

    QFile garbage(folder + QStringLiteral("/state.vscdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write(QByteArray(4096, 'z'));
    garbage.close();
    controller->refresh();
    ASSERT_TRUE(settle(*controller));
    EXPECT_EQ(controller->reading().kind, Kind::folderUnavailable);
    EXPECT_EQ(server.requestCount(), 0);

    EXPECT_EQ(CursorUsageController::defaultFolder(),
              QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Cursor/User/globalStorage")));
}

// The token is read on the usage queue, never on the main thread: a read that hangs (a state file
// on a network mount that does not answer) holds up neither the start nor a refresh. Refreshes
// during the read wait for it; a read that comes back after a disconnect is dropped.
TEST_F(CursorUsageControllerTest, TheTokenIsReadAwayFromTheMainThread)
{
    writeStateDatabase(folder, QVariant(token));
    preferences.values.insert(QStringLiteral("cursorUsageFolderBookmark"), folder.toUtf8());
    QMutex lock;
    QList<QThread*> readers;
    QSemaphore hang;
    const CursorTokenReader reader = [&](const QString& read) {
        {
            QMutexLocker locked(&lock);
            readers << QThread::currentThread();
        }
        // Only away from the main thread: on it, the test would hang instead of failing.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            hang.acquire();
        }
        return readCursorAccessToken(read);
    };
    const auto reads = [&] {
        QMutexLocker locked(&lock);
        return readers;
    };
    for (const bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect ? "disconnected during the read" : "read at start");
        server.enqueue(Server::Response::json(kAnswer));
        const int requests = server.requestCount();
        auto controller = make(std::chrono::seconds(10), reader);
        ASSERT_TRUE(brenlux::test::waitUntil([&] { return !reads().isEmpty(); }));
        EXPECT_NE(reads().front(), QCoreApplication::instance()->thread());
        EXPECT_EQ(controller->reading().kind, Kind::checking);
        controller->refresh();
        controller->refresh();
        if (disconnect) {
            controller->disconnectFolder();
        }
        hang.release();
        if (!disconnect) {
            // The refreshes made during the read, folded into one more read.
            ASSERT_TRUE(brenlux::test::waitUntil([&] { return reads().size() == 2; }));
            hang.release();
        }
        ASSERT_TRUE(settle(*controller));
        brenlux::test::waitUntil([] { return false; }, 300);
        EXPECT_EQ(reads().size(), disconnect ? 1 : 2);
        for (QThread* thread : reads()) {
            EXPECT_NE(thread, QCoreApplication::instance()->thread());
        }
        if (disconnect) {
            EXPECT_EQ(controller->reading().kind, Kind::notConnected);
            EXPECT_EQ(server.requestCount(), requests);
        } else {
            EXPECT_EQ(controller->reading(), CursorUsageReading::reported(42, 500, std::nullopt, kNow));
            EXPECT_EQ(server.requestCount(), requests + 1);
        }
        QMutexLocker locked(&lock);
        readers.clear();
        preferences.values.insert(QStringLiteral("cursorUsageFolderBookmark"), folder.toUtf8());
    }
}

TEST_F(CursorUsageControllerTest, DisconnectDropsTheFetchInFlight)
{
    writeStateDatabase(folder, QVariant(token));
    auto controller = make();
    Server::Response slow = Server::Response::json(kAnswer);
    slow.delay = std::chrono::milliseconds(800);
    server.enqueue(slow);
    controller->connectFolder(folder);
    controller->refresh();
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return server.requestCount() == 1; }));
    controller->disconnectFolder();
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    EXPECT_EQ(preferences.values.value(QStringLiteral("cursorUsageFolderBookmark")), QVariant(QByteArray()));
    brenlux::test::waitUntil([] { return false; }, 1500);
    EXPECT_EQ(controller->reading().kind, Kind::notConnected);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(CursorUsageControllerTest, NoTokenCookieOrUserIdReachesTheLog)
{
    writeStateDatabase(folder, QVariant(token));
    brenlux::test::LogCapture log;
    auto controller = make(std::chrono::milliseconds(1500));
    Server::Response silent;
    silent.silent = true;
    server.enqueue(Server::Response::json(kAnswer));
    server.enqueue(Server::Response::json("{}", 403));
    server.enqueue(silent);
    server.enqueue(Server::Response::redirect("http://localhost:1/elsewhere"));
    controller->connectFolder(folder);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(settle(*controller));
        controller->refresh();
    }
    ASSERT_TRUE(settle(*controller));
    EXPECT_FALSE(log.messages().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(log.contains(token.section(u'.', 1, 1)));
}

} // namespace
