#include "ai_usage/GrokUsage.h"

#include "fakes/LoopbackHttpServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using Server = brenlux::test::LoopbackHttpServer;
using Kind = CLIUsageReading::Kind;
using ReadKind = GrokAuth::Read::Kind;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

QByteArray isoIn(qint64 seconds)
{
    return kNow.addSecs(seconds).toString(Qt::ISODate).toUtf8();
}

QJsonObject object(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(GrokUsage, CredentialsPickTheSession)
{
    const QByteArray soon = isoIn(100);
    const QByteArray day = isoIn(86'400);
    const struct {
        std::optional<QByteArray> data;
        ReadKind kind;
        const char* token;
    } cases[] = {
        {std::nullopt, ReadKind::missing, ""},
        {QByteArray("nope"), ReadKind::invalid, ""},
        {QByteArray("[1]"), ReadKind::invalid, ""},
        {QByteArray("{}"), ReadKind::missing, ""},
        {QByteArray(R"({"local":{"key":"k1"}})"), ReadKind::ok, "k1"},
        {QByteArray(R"({"local":{"key":"k1"},"https://auth.x.ai":5})"), ReadKind::missing, ""},
        {QByteArray(R"({"local":{"key":"k1"},"https://auth.x.ai::u":{"key":""}})"), ReadKind::missing, ""},
        {QByteArray(R"({"https://auth.x.ai.evil":{"key":"k2"}})"), ReadKind::ok, "k2"},
        {R"({"https://auth.x.ai::b":{"key":"later","expires_at":")" + day + R"("},"https://auth.x.ai::a":{"key":"soon","expires_at":")"
             + soon + R"("}})",
         ReadKind::ok, "later"},
        {R"({"https://auth.x.ai::a":{"key":"soon","expires_at":")" + soon + R"("},"z":{"key":"other"}})",
         ReadKind::ok, "soon"},
        {QByteArray(R"({"https://auth.x.ai":{"key":"forever"}})"), ReadKind::ok, "forever"},
        {QByteArray(R"({"https://auth.x.ai":{"key":"a\r\nX: 1"},"https://auth.x.ai::2":{"key":"ok"}})"), ReadKind::ok,
         "ok"},
    };
    for (const auto& c : cases) {
        const GrokAuth::Read read = GrokAuth::read(c.data, kNow);
        EXPECT_EQ(read.kind, c.kind) << c.data.value_or("<none>").constData();
        EXPECT_EQ(read.session.accessToken, QString::fromUtf8(c.token)) << c.data.value_or("<none>").constData();
    }
    const auto full = GrokAuth::read(
        QByteArray(R"({"https://auth.x.ai":{"key":"k","user_id":"u1","email":"a@b.c","expires_at":1767690000}})"), kNow);
    EXPECT_EQ(full.session, (GrokAuth::Session {QStringLiteral("k"), QStringLiteral("u1"), QStringLiteral("a@b.c"),
                                                QDateTime::fromSecsSinceEpoch(1767690000, Qt::UTC)}));
}

TEST(GrokUsage, CreditsAndMonthlyWindows)
{
    const QDateTime end = kNow.addDays(3);
    const QByteArray weeklyPeriod = R"("currentPeriod":{"type":"USAGE_PERIOD_TYPE_WEEKLY","start":")" + isoIn(-4 * 86400)
        + R"(","end":")" + isoIn(3 * 86400) + R"("},"billingPeriodStart":")" + isoIn(-4 * 86400)
        + R"(","billingPeriodEnd":")" + isoIn(3 * 86400) + "\"";
    const struct {
        QByteArray billing;
        std::optional<double> credits;
        std::optional<double> monthly;
    } cases[] = {
        {R"({"creditUsagePercent":130})", 100.0, std::nullopt},
        {R"({"creditUsagePercent":-5})", 0.0, std::nullopt},
        {R"({"creditUsagePercent":" 42.5 "})", 42.5, std::nullopt},
        {R"({"creditUsagePercent":true})", std::nullopt, std::nullopt},
        {R"({"creditUsagePercent":true,"monthlyLimit":{"val":200},"used":{"val":50}})", std::nullopt, 25.0},
        {R"({"monthlyLimit":{"val":0}})", std::nullopt, std::nullopt},
        {R"({"monthlyLimit":200,"used":{"val":50}})", std::nullopt, std::nullopt},
        {R"({"monthlyLimit":{"val":"100"},"used":{"val":150}})", std::nullopt, 100.0},
        {"{" + weeklyPeriod + "}", 0.0, std::nullopt},
        {"{" + weeklyPeriod + R"(,"prepaidBalance":{"val":0}})", std::nullopt, std::nullopt},
        {"{" + weeklyPeriod + R"(,"onDemandCap":{"val":0},"onDemandUsed":{"val":0}})", 0.0, std::nullopt},
        {"{" + weeklyPeriod + R"(,"onDemandCap":{"val":0},"used":{"val":3}})", std::nullopt, std::nullopt},
        {R"({"currentPeriod":{"type":"USAGE_PERIOD_TYPE_WEEKLY","start":"2026-01-01T00:00:00Z","end":"2026-01-08T00:00:00Z"},"billingPeriodStart":"2026-01-02T00:00:00Z","billingPeriodEnd":"2026-01-08T00:00:00Z"})",
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const QJsonObject billing = object(c.billing);
        const auto credits = grokCreditsWindow(billing);
        ASSERT_EQ(credits.has_value(), c.credits.has_value()) << c.billing.constData();
        if (credits) {
            EXPECT_DOUBLE_EQ(credits->usedPercent, *c.credits) << c.billing.constData();
            EXPECT_EQ(credits->minutes, 10080);
            EXPECT_EQ(credits->title, QStringLiteral("Weekly credits"));
        }
        const auto monthly = grokMonthlyWindow(billing);
        ASSERT_EQ(monthly.has_value(), c.monthly.has_value()) << c.billing.constData();
        if (monthly) {
            EXPECT_DOUBLE_EQ(monthly->usedPercent, *c.monthly);
            EXPECT_EQ(monthly->minutes, 43200);
            EXPECT_EQ(monthly->title, QStringLiteral("Monthly limit"));
        }
    }
    EXPECT_EQ(grokCreditsWindow(object("{" + weeklyPeriod + "}"))->resetsAt, end);
    EXPECT_EQ(grokResetDate(object(R"({"currentPeriod":{},"billingPeriodEnd":1767830400})")),
              QDateTime::fromSecsSinceEpoch(1767830400, Qt::UTC));
    EXPECT_EQ(grokAmount(QJsonValue(5)), std::nullopt);
}

TEST(GrokUsage, BillingObjectAndAccountLabel)
{
    EXPECT_EQ(grokBillingObject(R"({"config":{"used":{"val":1}},"creditUsagePercent":3})"),
              object(R"({"used":{"val":1}})"));
    EXPECT_EQ(grokBillingObject(R"({"subscriptionTier":"x"})"), object(R"({"subscriptionTier":"x"})"));
    EXPECT_EQ(grokBillingObject(R"({"other":1})"), std::nullopt);
    EXPECT_EQ(grokBillingObject("[]"), std::nullopt);

    GrokAuth::Session session {QStringLiteral("k"), std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(grokAccountLabel(object(R"({"subscriptionTier":" SuperGrok\t"})"), session),
              QStringLiteral("Grok account (SuperGrok)"));
    session.email = QStringLiteral("me@example.com");
    EXPECT_EQ(grokAccountLabel(object(R"({"subscriptionTier":" \t"})"), session), QStringLiteral("me@example.com"));
    session.email = QString();
    EXPECT_EQ(grokAccountLabel(object("{}"), session), QStringLiteral("Grok account"));
}

struct GrokProviderFixture : ::testing::Test {
    QTemporaryDir home;
    Server server;
    GrokUsageProvider provider {home.path(), std::make_shared<LocalCLIFiles>(), std::make_shared<NetworkCLIUsageHTTP>(),
                                server.origin()};

    void writeAuth(const QByteArray& bytes)
    {
        QFile file(home.filePath(QStringLiteral("auth.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    CLIUsageReading read() { return QCoro::waitFor(provider.usage(kNow)); }
};

TEST_F(GrokProviderFixture, AsksTheCreditsThenTheBillingEndpoint)
{
    EXPECT_EQ(read().kind, Kind::notSignedIn);
    writeAuth("{oops");
    EXPECT_EQ(read().kind, Kind::unavailable);
    writeAuth(R"({"https://auth.x.ai":{"key":"k","expires_at":")" + isoIn(100) + R"("}})");
    EXPECT_EQ(read().kind, Kind::signInExpired);
    EXPECT_EQ(server.requestCount(), 0);

    writeAuth(R"({"https://auth.x.ai":{"key":"tok","user_id":"u-1","email":"me@example.com"}})");
    server.enqueue(Server::Response::json(R"({"creditUsagePercent":12,"subscriptionTier":"Pro"})"));
    const CLIUsageReading reading = read();
    ASSERT_EQ(reading.kind, Kind::reported);
    EXPECT_EQ(reading.session, std::nullopt);
    EXPECT_DOUBLE_EQ(reading.weekly->usedPercent, 12);
    EXPECT_EQ(reading.account, QStringLiteral("me@example.com (Pro)"));
    EXPECT_EQ(reading.checkedAt, kNow);
    ASSERT_EQ(server.requestCount(), 1);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.target, "/v1/billing?format=credits");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    EXPECT_EQ(request.header("X-XAI-Token-Auth"), "xai-grok-cli");
    EXPECT_EQ(request.header("x-userid"), "u-1");
    const QList<QByteArray> names = request.headerNames();
    EXPECT_LT(names.indexOf("Authorization"), names.indexOf("X-XAI-Token-Auth"));
    EXPECT_LT(names.indexOf("X-XAI-Token-Auth"), names.indexOf("Accept"));
    EXPECT_LT(names.indexOf("Accept"), names.indexOf("x-userid"));

    // No window in the credits answer: the billing endpoint gives the monthly limit.
    writeAuth(R"({"https://auth.x.ai":{"key":"tok","user_id":""}})");
    server.enqueue(Server::Response::json(R"({"creditUsagePercent":true})"));
    server.enqueue(Server::Response::json(R"({"config":{"monthlyLimit":{"val":40},"used":{"val":10}}})"));
    const CLIUsageReading monthly = read();
    ASSERT_EQ(monthly.kind, Kind::reported);
    EXPECT_DOUBLE_EQ(monthly.weekly->usedPercent, 25);
    EXPECT_EQ(monthly.account, QStringLiteral("Grok account"));
    ASSERT_EQ(server.requestCount(), 3);
    EXPECT_EQ(server.requests()[2].target, "/v1/billing");
    EXPECT_FALSE(server.requests()[1].hasHeader("x-userid"));

    const struct {
        QList<Server::Response> answers;
        Kind kind;
    } cases[] = {
        {{Server::Response::json("{}", 401)}, Kind::signInExpired},
        {{Server::Response::json("{}", 500)}, Kind::unavailable},
        {{Server::Response::json(R"({"other":1})")}, Kind::unavailable},
        {{Server::Response::json(R"({"monthlyLimit":{"val":0}})"), Server::Response::json("{}", 403)},
         Kind::signInExpired},
        {{Server::Response::json(R"({"monthlyLimit":{"val":0}})"), Server::Response::json("{}")}, Kind::unavailable},
        {{Server::Response::json(R"({"monthlyLimit":{"val":0}})"), Server::Response::json("[]")}, Kind::unavailable},
    };
    for (const auto& c : cases) {
        for (const auto& answer : c.answers) {
            server.enqueue(answer);
        }
        EXPECT_EQ(read().kind, c.kind);
    }
}

TEST(GrokUsage, HomeComesFromTheEnvironment)
{
    qputenv("GROK_HOME", "/opt/grok");
    EXPECT_EQ(GrokUsageProvider::defaultHome(), QStringLiteral("/opt/grok"));
    qunsetenv("GROK_HOME");
    EXPECT_EQ(GrokUsageProvider::defaultHome(), userHomeFolder() + QStringLiteral("/.grok"));
}

} // namespace
