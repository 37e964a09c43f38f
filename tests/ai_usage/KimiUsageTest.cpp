#include "ai_usage/KimiUsage.h"

#include "fakes/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using Server = brenlux::test::LoopbackHttpServer;
using Kind = CLIUsageReading::Kind;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
const qint64 kNowSeconds = kNow.toSecsSinceEpoch();

QJsonValue json(const QByteArray& text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

TEST(KimiUsage, CredentialsCheck)
{
    using CKind = KimiCredentials::Kind;
    const QByteArray later = QByteArray::number(kNowSeconds + 3600);
    const struct {
        std::optional<QByteArray> data;
        CKind kind;
    } cases[] = {
        {std::nullopt, CKind::missing},
        {QByteArray("not json"), CKind::unusable},
        {QByteArray("[1]"), CKind::unusable},
        {"{\"expires_at\":" + later + "}", CKind::unusable},
        {"{\"access_token\":\"\",\"expires_at\":" + later + "}", CKind::unusable},
        {"{\"access_token\":7,\"expires_at\":" + later + "}", CKind::unusable},
        {"{\"access_token\":\"a\\r\\nX-Evil: 1\",\"expires_at\":" + later + "}", CKind::unusable},
        {QByteArray("{\"access_token\":\"tok\"}"), CKind::expired},
        {"{\"access_token\":\"tok\",\"expires_at\":\"" + later + "\"}", CKind::expired},
        {QByteArray("{\"access_token\":\"tok\",\"expires_at\":true}"), CKind::expired},
        {"{\"access_token\":\"tok\",\"expires_at\":" + QByteArray::number(kNowSeconds + 5) + "}", CKind::expired},
        {"{\"access_token\":\"tok\",\"expires_at\":" + QByteArray::number(kNowSeconds - 100) + "}", CKind::expired},
        {"{\"access_token\":\"tok\",\"expires_at\":" + QByteArray::number(kNowSeconds + 6) + "}", CKind::ok},
    };
    for (const auto& c : cases) {
        const KimiCredentials result = kimiCredentials(c.data, kNow);
        EXPECT_EQ(result.kind, c.kind) << c.data.value_or("<none>").constData();
        EXPECT_EQ(result.accessToken, c.kind == CKind::ok ? QStringLiteral("tok") : QString());
    }
}

TEST(KimiUsage, WindowsOfDetails)
{
    const struct {
        const char* detail;
        std::optional<double> percent;
    } cases[] = {
        {R"({"limit":100,"used":25})", 25.0},
        {R"({"limit":100,"used":150})", 100.0},
        {R"({"limit":100,"remaining":120})", 0.0},
        {R"({"limit":"200","remaining":"50"})", 75.0},
        {R"({"limit":100,"used":-5})", 0.0},
        {R"({"limit":0,"used":1})", std::nullopt},
        {R"({"limit":100})", std::nullopt},
        {R"({"used":1})", std::nullopt},
        {R"([1])", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto window = kimiWindow(json(c.detail), 300);
        ASSERT_EQ(window.has_value(), c.percent.has_value()) << c.detail;
        if (window) {
            EXPECT_DOUBLE_EQ(window->usedPercent, *c.percent) << c.detail;
            EXPECT_EQ(window->minutes, 300);
            EXPECT_EQ(window->title, QStringLiteral("5-hour limit"));
        }
    }
    // "resetTime" counts when present, even when it is no date; else "resetAt".
    const QDateTime reset = QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(kimiWindow(json(R"({"limit":1,"used":0,"resetAt":"2026-01-05T12:00:00Z"})"), 60)->resetsAt, reset);
    EXPECT_EQ(kimiWindow(json(R"({"limit":1,"used":0,"resetTime":"soon","resetAt":"2026-01-05T12:00:00Z"})"), 60)
                  ->resetsAt,
              std::nullopt);
    EXPECT_EQ(kimiWindow(json(R"({"limit":1,"used":0,"resetTime":1767614400})"), 60)->resetsAt, reset);
}

TEST(KimiUsage, WindowLengthsAndTitles)
{
    const struct {
        const char* window;
        std::optional<qint64> minutes;
    } cases[] = {
        {R"({"duration":5,"timeUnit":"TIME_UNIT_HOUR"})", 300},
        {R"({"duration":5,"timeUnit":"hours"})", 300},
        {R"({"duration":5,"timeUnit":"MINUTE_HOUR"})", 5},
        {R"({"duration":7,"timeUnit":"DAY"})", 10080},
        {R"({"duration":90,"timeUnit":"SECOND"})", 2},
        {R"({"duration":30,"timeUnit":"seconds"})", 1},
        {R"({"duration":2.7,"timeUnit":"MINUTE"})", 2},
        {R"({"duration":45})", 45},
        {R"({"duration":"15","timeUnit":"MINUTE"})", 15},
        {R"({"timeUnit":"HOUR"})", std::nullopt},
        {R"({"duration":1e300,"timeUnit":"DAY"})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kimiWindowMinutes(json(c.window)), c.minutes) << c.window;
    }
    EXPECT_EQ(kimiWindowTitle(10080), QStringLiteral("Weekly limit"));
    EXPECT_EQ(kimiWindowTitle(1440), QStringLiteral("1-day limit"));
    EXPECT_EQ(kimiWindowTitle(2880), QStringLiteral("2-day limit"));
    EXPECT_EQ(kimiWindowTitle(300), QStringLiteral("5-hour limit"));
    EXPECT_EQ(kimiWindowTitle(90), QStringLiteral("90-minute limit"));
}

TEST(KimiUsage, AnswerPicksTheWeeklyAndTheLimitClosestToFiveHours)
{
    const auto limit = [](const char* window, int used) {
        return QByteArray(R"({"window":)") + window + R"(,"detail":{"limit":100,"used":)" + QByteArray::number(used)
            + "}}";
    };
    const struct {
        QByteArray body;
        std::optional<qint64> sessionMinutes;
        std::optional<double> sessionPercent;
        bool weekly;
        bool available;
    } cases[] = {
        {R"({"usage":{"limit":10,"used":5}})", std::nullopt, std::nullopt, true, true},
        {"{\"limits\":[" + limit(R"({"duration":1,"timeUnit":"DAY"})", 1) + ","
             + limit(R"({"duration":300,"timeUnit":"MINUTE"})", 2) + "]}",
         300, 2.0, false, true},
        {"{\"limits\":[" + limit(R"({"duration":240,"timeUnit":"MINUTE"})", 3) + ","
             + limit(R"({"duration":360,"timeUnit":"MINUTE"})", 4) + "]}",
         240, 3.0, false, true},
        {"{\"limits\":[" + limit(R"({"timeUnit":"DAY"})", 9) + "]}", 300, 9.0, false, true},
        {"{\"usage\":{\"limit\":10,\"used\":5},\"limits\":[" + limit(R"({"duration":5,"timeUnit":"HOUR"})", 1)
             + ",7]}",
         std::nullopt, std::nullopt, true, true},
        {R"({"limits":[{"window":{"duration":5},"detail":{"limit":0,"used":1}}]})", std::nullopt, std::nullopt, false,
         false},
        {"[]", std::nullopt, std::nullopt, false, false},
        {"{}", std::nullopt, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        const CLIUsageReading reading = kimiReading(c.body, kNow);
        if (!c.available) {
            EXPECT_EQ(reading.kind, Kind::unavailable) << c.body.constData();
            continue;
        }
        ASSERT_EQ(reading.kind, Kind::reported) << c.body.constData();
        EXPECT_EQ(reading.checkedAt, kNow);
        EXPECT_EQ(reading.account, std::nullopt);
        EXPECT_EQ(reading.weekly.has_value(), c.weekly) << c.body.constData();
        if (reading.weekly) {
            EXPECT_EQ(reading.weekly->minutes, 10080);
            EXPECT_EQ(reading.weekly->title, QStringLiteral("Weekly limit"));
            EXPECT_DOUBLE_EQ(reading.weekly->usedPercent, 50);
        }
        ASSERT_EQ(reading.session.has_value(), c.sessionMinutes.has_value()) << c.body.constData();
        if (reading.session) {
            EXPECT_EQ(reading.session->minutes, *c.sessionMinutes);
            EXPECT_DOUBLE_EQ(reading.session->usedPercent, *c.sessionPercent);
        }
    }
}

struct KimiProviderFixture : ::testing::Test {
    QTemporaryDir home;
    Server server;
    std::shared_ptr<LocalCLIFiles> files = std::make_shared<LocalCLIFiles>();
    std::shared_ptr<NetworkCLIUsageHTTP> http = std::make_shared<NetworkCLIUsageHTTP>();
    KimiUsageProvider provider {home.path(), files, http, server.origin()};

    void writeCredentials(const QByteArray& bytes)
    {
        QDir(home.path()).mkpath(QStringLiteral("credentials"));
        QFile file(home.filePath(QStringLiteral("credentials/kimi-code.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    CLIUsageReading read() { return QCoro::waitFor(provider.usage(kNow)); }
};

TEST_F(KimiProviderFixture, ReadsUsageWithTheToolsToken)
{
    EXPECT_EQ(read().kind, Kind::notSignedIn);
    writeCredentials("{");
    EXPECT_EQ(read().kind, Kind::unavailable);
    writeCredentials("{\"access_token\":\"tok\",\"expires_at\":" + QByteArray::number(kNowSeconds + 3) + "}");
    EXPECT_EQ(read().kind, Kind::signInExpired);
    EXPECT_EQ(server.requestCount(), 0);

    writeCredentials("{\"access_token\":\"tok\",\"expires_at\":" + QByteArray::number(kNowSeconds + 3600) + "}");
    server.enqueue(Server::Response::json(R"({"usage":{"limit":100,"used":30,"resetTime":"2026-01-09T00:00:00Z"}})"));
    const CLIUsageReading reading = read();
    ASSERT_EQ(reading.kind, Kind::reported);
    EXPECT_DOUBLE_EQ(reading.weekly->usedPercent, 30);
    EXPECT_EQ(reading.weekly->resetsAt, QDateTime(QDate(2026, 1, 9), QTime(0, 0), Qt::UTC));
    ASSERT_EQ(server.requestCount(), 1);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/coding/v1/usages");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("User-Agent"), "Brenlux");

    const struct {
        int status;
        QByteArray body;
        Kind kind;
    } answers[] = {
        {401, "{}", Kind::signInExpired},
        {403, "{}", Kind::signInExpired},
        {500, "{}", Kind::unavailable},
        {200, "not json", Kind::unavailable},
        {200, "{\"limits\":[]}", Kind::unavailable},
    };
    for (const auto& a : answers) {
        server.enqueue(Server::Response::json(a.body, a.status));
        EXPECT_EQ(read().kind, a.kind) << a.status;
    }
}

TEST(KimiUsage, HomeComesFromTheEnvironment)
{
    qputenv("KIMI_CODE_HOME", " /opt/kimi ");
    EXPECT_EQ(KimiUsageProvider::defaultHome(), QStringLiteral("/opt/kimi"));
    qunsetenv("KIMI_CODE_HOME");
    EXPECT_EQ(KimiUsageProvider::defaultHome(), userHomeFolder() + QStringLiteral("/.kimi-code"));
}

} // namespace
