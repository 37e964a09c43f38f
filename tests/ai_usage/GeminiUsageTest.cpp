#include "ai_usage/GeminiOAuthClient.h"
#include "ai_usage/GeminiUsage.h"

#include "fakes/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace brenlux;
using Server = brenlux::test::LoopbackHttpServer;
using Kind = CLIUsageReading::Kind;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray declaration(const char* id, const char* secret)
{
    return QByteArray("const OAUTH_CLIENT_ID = '") + id + "';\nconst OAUTH_CLIENT_SECRET = \"" + secret + "\";\n";
}

void makeExecutable(const QString& path)
{
    writeFile(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(GeminiOAuthClient, DeclarationsInOneFile)
{
    QTemporaryDir dir;
    LocalCLIFiles files;
    const struct {
        QByteArray text;
        std::optional<GeminiOAuthClient> client;
    } cases[] = {
        {declaration("id-1", "sec-1"), GeminiOAuthClient {QStringLiteral("id-1"), QStringLiteral("sec-1")}},
        {"var MY_OAUTH_CLIENT_ID=\"x\"; OAUTH_CLIENT_SECRET  =  'y\"",
         GeminiOAuthClient {QStringLiteral("x"), QStringLiteral("y")}},
        {"OAUTH_CLIENT_ID = ''; OAUTH_CLIENT_ID = 'later'; OAUTH_CLIENT_SECRET = 's'",
         GeminiOAuthClient {QStringLiteral("later"), QStringLiteral("s")}},
        {"const OAUTH_CLIENT_ID = 'only-id';", std::nullopt},
        {"oauth_client_id = 'a'; oauth_client_secret = 'b'", std::nullopt},
        {"OAUTH_CLIENT_ID = `a`; OAUTH_CLIENT_SECRET = `b`", std::nullopt},
        {QByteArray("OAUTH_CLIENT_ID = 'a\xff'; OAUTH_CLIENT_SECRET = 'b'"), std::nullopt},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("oauth2.js"));
        writeFile(path, c.text);
        EXPECT_EQ(geminiClientFromFile(path, files), c.client) << c.text.constData();
    }
    // A file over the size limit counts as absent.
    const QString big = dir.filePath(QStringLiteral("big.js"));
    writeFile(big, declaration("a", "b") + QByteArray(LocalCLIFiles::kMaxFileBytes, ' '));
    EXPECT_EQ(geminiClientFromFile(big, files), std::nullopt);
    // The path is standardized: "." and ".." components, and "~" for the home folder.
    writeFile(dir.filePath(QStringLiteral("x/oauth2.js")), declaration("a", "b"));
    EXPECT_TRUE(geminiClientFromFile(dir.filePath(QStringLiteral("x/./../x/oauth2.js")), files));
    writeFile(userHomeFolder() + QStringLiteral("/tilde/oauth2.js"), declaration("t", "u"));
    EXPECT_EQ(geminiClientFromFile(QStringLiteral("~/tilde/oauth2.js"), files),
              (GeminiOAuthClient {QStringLiteral("t"), QStringLiteral("u")}));
}

TEST(GeminiOAuthClient, FindsThePackageOfTheFirstExecutable)
{
    QTemporaryDir dir;
    LocalCLIFiles files;
    const QString root = dir.path();
    const QString core = QStringLiteral("node_modules/@google/gemini-cli-core/dist/src/code_assist/oauth2.js");

    // An npm global install: bin/gemini links to the package's entry script.
    const QString npm = root + QStringLiteral("/npm");
    const QString package = npm + QStringLiteral("/lib/node_modules/@google/gemini-cli");
    writeFile(package + QStringLiteral("/dist/index.js"), "#!/usr/bin/env node\n");
    writeFile(package + QLatin1Char('/') + core, declaration("npm-id", "npm-secret"));
    QDir().mkpath(npm + QStringLiteral("/bin"));
    QFile::link(package + QStringLiteral("/dist/index.js"), npm + QStringLiteral("/bin/gemini"));

    // A prefix layout: <prefix>/bin/gemini with the package under lib/node_modules.
    const QString prefix = root + QStringLiteral("/prefix");
    makeExecutable(prefix + QStringLiteral("/bin/gemini"));
    writeFile(prefix + QStringLiteral("/lib/node_modules/@google/gemini-cli/") + core, declaration("pre-id", "pre-s"));

    const QString empty = root + QStringLiteral("/empty");
    QDir().mkpath(empty);
    EXPECT_EQ(findGeminiCLIOAuthClient({empty}, files), std::nullopt);
    EXPECT_EQ(findGeminiCLIOAuthClient({empty, npm + QStringLiteral("/bin"), prefix + QStringLiteral("/bin")}, files),
              (GeminiOAuthClient {QStringLiteral("npm-id"), QStringLiteral("npm-secret")}));
    EXPECT_EQ(findGeminiCLIOAuthClient({prefix + QStringLiteral("/bin"), npm + QStringLiteral("/bin")}, files),
              (GeminiOAuthClient {QStringLiteral("pre-id"), QStringLiteral("pre-s")}));
}

TEST(GeminiOAuthClient, WalksUpToThePackageRootAndReadsTheBundle)
{
    QTemporaryDir dir;
    LocalCLIFiles files;
    const QString root = dir.path() + QStringLiteral("/opt/gemini");
    writeFile(root + QStringLiteral("/package.json"), R"({"name":"@google/gemini-cli","version":"1"})");
    writeFile(root + QStringLiteral("/bundle/gemini.js"), "#!/usr/bin/env node\n");
    writeFile(root + QStringLiteral("/bundle/a-chunk.js"), "const OAUTH_CLIENT_ID = 'only-id';");
    writeFile(root + QStringLiteral("/bundle/b-chunk.js"), declaration("bundle-id", "bundle-secret"));
    writeFile(root + QStringLiteral("/bundle/c-chunk.js"), declaration("late-id", "late-secret"));
    writeFile(root + QStringLiteral("/bundle/0.txt"), declaration("txt-id", "txt-secret"));
    const QString bin = dir.path() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    QFile::link(root + QStringLiteral("/bundle/gemini.js"), bin + QStringLiteral("/gemini"));
    EXPECT_EQ(findGeminiCLIOAuthClient({bin}, files),
              (GeminiOAuthClient {QStringLiteral("bundle-id"), QStringLiteral("bundle-secret")}));

    // A folder whose package.json names another package is passed over for its nested layout.
    QTemporaryDir other;
    const QString top = other.path() + QStringLiteral("/tool");
    writeFile(top + QStringLiteral("/package.json"), R"({"name":"something-else"})");
    writeFile(top + QStringLiteral("/node_modules/@google/gemini-cli/package.json"), R"({"name":"@google/gemini-cli"})");
    writeFile(top + QStringLiteral("/node_modules/@google/gemini-cli/dist/src/code_assist/oauth2.js"),
              declaration("nested-id", "nested-secret"));
    makeExecutable(top + QStringLiteral("/gemini"));
    EXPECT_EQ(findGeminiCLIOAuthClient({top}, files),
              (GeminiOAuthClient {QStringLiteral("nested-id"), QStringLiteral("nested-secret")}));

    // The candidate folders begin with the user's bin folders.
    EXPECT_TRUE(userToolFolders().startsWith(userBinFolders().first()));
}

TEST(GeminiUsage, CredentialsFile)
{
    using RKind = GeminiAuth::Read::Kind;
    const struct {
        std::optional<QByteArray> data;
        RKind kind;
    } cases[] = {
        {std::nullopt, RKind::missing},
        {QByteArray("nope"), RKind::invalid},
        {QByteArray(R"({"access_token":"a","refresh_token":"r"})"), RKind::invalid},
        {QByteArray(R"({"access_token":"a","refresh_token":1,"expiry_date":1})"), RKind::invalid},
        {QByteArray(R"({"access_token":"","refresh_token":"","expiry_date":"1767603600000"})"), RKind::ok},
        {QByteArray(R"({"access_token":"a","refresh_token":"r","expiry_date":1767603600000})"), RKind::ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeminiAuth::read(c.data).kind, c.kind) << c.data.value_or("<none>").constData();
    }
    EXPECT_EQ(GeminiAuth::read(QByteArray(R"({"access_token":"a","refresh_token":"r","expiry_date":1767603600000})"))
                  .credentials.expiresAt,
              kNow);
}

TEST(GeminiUsage, BucketsAndTitles)
{
    const auto percent = [](const QByteArray& body) -> std::optional<double> {
        const auto window = GeminiUsageProvider::busiestWindow(body);
        return window ? std::optional(window->usedPercent) : std::nullopt;
    };
    const QByteArray a = R"({"remainingFraction":0.125,"resetTime":"2026-01-05T10:00:00Z","modelId":"gemini-2.5-pro"})";
    const QByteArray b = R"({"remainingFraction":0.5,"resetTime":"2026-01-05T10:00:00Z","modelId":"gemini-2.5-flash"})";
    EXPECT_EQ(percent("{\"buckets\":[" + b + "," + a + "]}"), 88.0);
    EXPECT_EQ(percent("[" + a + "," + b + "]"), 88.0);
    EXPECT_EQ(percent(R"({"buckets":[{"remainingFraction":1.5,"resetTime":"x","modelId":"m"}]})"), 0.0);
    EXPECT_EQ(percent(R"({"buckets":[{"remainingFraction":-0.5,"resetTime":"x","modelId":"m"}]})"), 100.0);
    EXPECT_EQ(percent(R"({"buckets":[{"remainingFraction":"0.25","resetTime":"x","modelId":"m"}]})"), 75.0);
    EXPECT_EQ(percent(R"({"buckets":[{"remainingFraction":0.5,"modelId":"m"}]})"), std::nullopt);
    EXPECT_EQ(percent(R"({"buckets":[{"remainingFraction":0.5,"resetTime":5,"modelId":"m"}]})"), std::nullopt);
    EXPECT_EQ(percent(R"({"buckets":[{"remainingFraction":0.5,"resetTime":"x"}]})"), std::nullopt);
    EXPECT_EQ(percent("{\"buckets\":[" + a + ",3]}"), std::nullopt);
    EXPECT_EQ(percent("not json"), std::nullopt);

    const auto first = GeminiUsageProvider::busiestWindow(
        R"([{"remainingFraction":0.5,"resetTime":"soon","modelId":"gemini-2.5-pro"},
            {"remainingFraction":0.5,"resetTime":"2026-01-05T10:00:00Z","modelId":"gemini-2.5-flash"}])");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, QStringLiteral("Pro quota"));
    EXPECT_EQ(first->resetsAt, std::nullopt);
    EXPECT_EQ(first->minutes, 60);

    const struct {
        const char* id;
        const char* title;
    } titles[] = {
        {"gemini-2.5-pro", "Pro"},
        {"gemini-3.1-flash-lite", "3.1 Flash Lite"},
        {"gemini-2.5-flash-preview", "2.5 Flash Preview"},
        {"GEMINI-2.5-flash-preview", "2.5 Flash Preview"},
        {"imagen-x", "Imagen X"},
        {"gemini--x--y", "X Y"},
    };
    for (const auto& t : titles) {
        EXPECT_EQ(GeminiUsageProvider::modelTitle(QString::fromLatin1(t.id)), QString::fromLatin1(t.title)) << t.id;
    }
    EXPECT_EQ(GeminiUsageProvider::parseProject(R"({"cloudaicompanionProject":"p-1"})"), QStringLiteral("p-1"));
    EXPECT_EQ(GeminiUsageProvider::parseProject(R"({"cloudaicompanionProject":""})"), std::nullopt);
    EXPECT_EQ(GeminiUsageProvider::parseProject(R"({"cloudaicompanionProject":{"id":"p"}})"), std::nullopt);
    EXPECT_EQ(GeminiUsageProvider::parseRefresh(R"({"access_token":"t"})")->expiresIn, 3600);
    EXPECT_EQ(GeminiUsageProvider::parseRefresh(R"({"access_token":"t","expires_in":" 120 "})")->expiresIn, 120);
    EXPECT_FALSE(GeminiUsageProvider::parseRefresh(R"({"access_token":""})"));
}

// A fake of Google's token endpoint and the Code Assist service on one loopback server.
struct GeminiProviderFixture : ::testing::Test {
    QTemporaryDir home;
    Server server;
    std::shared_ptr<GeminiTokenCache> cache = std::make_shared<GeminiTokenCache>();
    std::optional<GeminiOAuthClient> client = GeminiOAuthClient {QStringLiteral("cid"), QStringLiteral("s+cr&t")};
    int loadStatus = 200;
    QList<int> loadStatuses; // taken first, one per request
    int refreshStatus = 200;
    QByteArray quotaBody = R"({"buckets":[{"remainingFraction":0.25,"resetTime":"2026-01-05T10:00:00Z","modelId":"gemini-2.5-pro"}]})";
    int refreshCount = 0;

    GeminiUsageProvider provider {home.filePath(QStringLiteral(".gemini/oauth_creds.json")),
                                  std::make_shared<LocalCLIFiles>(),
                                  std::make_shared<NetworkCLIUsageHTTP>(),
                                  [this] { return client; },
                                  cache,
                                  {server.url(QStringLiteral("/token")), server.origin()}};

    void SetUp() override
    {
        server.setHandler([this](const Server::Request& request) {
            if (request.path() == "/token") {
                ++refreshCount;
                return Server::Response::json(
                    "{\"access_token\":\"fresh-" + QByteArray::number(refreshCount) + "\",\"expires_in\":3600}",
                    refreshStatus);
            }
            if (request.path() == "/v1internal:loadCodeAssist") {
                const int status = loadStatuses.isEmpty() ? loadStatus : loadStatuses.takeFirst();
                return Server::Response::json(R"({"cloudaicompanionProject":"proj-1"})", status);
            }
            if (request.path() == "/v1internal:retrieveUserQuota") {
                return Server::Response::json(quotaBody);
            }
            return Server::Response::json("{}", 404);
        });
    }
    void writeCredentials(const QString& access, const QDateTime& expiry, const QString& refresh = QStringLiteral("r1"))
    {
        const QJsonObject object {{QStringLiteral("access_token"), access},
                                  {QStringLiteral("refresh_token"), refresh},
                                  {QStringLiteral("expiry_date"), double(expiry.toMSecsSinceEpoch())}};
        writeFile(home.filePath(QStringLiteral(".gemini/oauth_creds.json")), QJsonDocument(object).toJson());
    }
    CLIUsageReading read(const QDateTime& now = kNow) { return QCoro::waitFor(provider.usage(now)); }
    QList<QByteArray> authorizations() const
    {
        QList<QByteArray> list;
        for (const auto& request : server.requests()) {
            if (request.path() != "/token") {
                list.append(request.header("Authorization"));
            }
        }
        return list;
    }
};

TEST_F(GeminiProviderFixture, ReadsTheBusiestQuotaWithTheFileToken)
{
    EXPECT_EQ(read().kind, Kind::notSignedIn);
    writeFile(home.filePath(QStringLiteral(".gemini/oauth_creds.json")), "[]");
    EXPECT_EQ(read().kind, Kind::unavailable);

    writeCredentials(QStringLiteral("file-token"), kNow.addSecs(600));
    const CLIUsageReading reading = read();
    ASSERT_EQ(reading.kind, Kind::reported);
    EXPECT_DOUBLE_EQ(reading.session->usedPercent, 75);
    EXPECT_EQ(reading.session->title, QStringLiteral("Pro quota"));
    EXPECT_EQ(reading.weekly, std::nullopt);
    EXPECT_EQ(reading.checkedAt, kNow);
    ASSERT_EQ(server.requestCount(), 2);
    const auto& load = server.requests()[0];
    EXPECT_EQ(load.method, "POST");
    EXPECT_EQ(load.header("Authorization"), "Bearer file-token");
    EXPECT_EQ(load.header("Content-Type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(load.body).object(),
              QJsonDocument::fromJson(R"({"metadata":{"ideType":"GEMINI_CLI","pluginType":"GEMINI"}})").object());
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[1].body).object(),
              QJsonDocument::fromJson(R"({"project":"proj-1"})").object());

    quotaBody = R"({"buckets":[]})";
    EXPECT_EQ(read().kind, Kind::unavailable);
    loadStatus = 500;
    EXPECT_EQ(read().kind, Kind::unavailable);
}

TEST_F(GeminiProviderFixture, ExpiredTokensAreRefreshedAndCached)
{
    // Expiring exactly now counts as expired.
    writeCredentials(QStringLiteral("old"), kNow);
    ASSERT_EQ(read().kind, Kind::reported);
    EXPECT_EQ(refreshCount, 1);
    const auto& refresh = server.requests()[0];
    EXPECT_EQ(refresh.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(refresh.body, "client_id=cid&client_secret=s%2Bcr%26t&refresh_token=r1&grant_type=refresh_token");
    EXPECT_EQ(authorizations().last(), "Bearer fresh-1");

    // The cached token serves while it has more than 60 s left, and only for its refresh token.
    EXPECT_EQ(read(kNow.addSecs(3539)).kind, Kind::reported);
    EXPECT_EQ(refreshCount, 1);
    EXPECT_EQ(read(kNow.addSecs(3540)).kind, Kind::reported);
    EXPECT_EQ(refreshCount, 2);
    writeCredentials(QStringLiteral("old"), kNow, QStringLiteral("r2"));
    EXPECT_EQ(read(kNow.addSecs(3540)).kind, Kind::reported);
    EXPECT_EQ(refreshCount, 3);

    // No client, an empty refresh token, or a refused refresh: the sign-in has expired.
    const int before = server.requestCount();
    client.reset();
    writeCredentials(QStringLiteral("old"), kNow.addSecs(-5), QStringLiteral("r3"));
    EXPECT_EQ(read().kind, Kind::signInExpired);
    client = GeminiOAuthClient {QStringLiteral("cid"), QStringLiteral("s")};
    writeCredentials(QStringLiteral("old"), kNow.addSecs(-5), QString());
    EXPECT_EQ(read().kind, Kind::signInExpired);
    EXPECT_EQ(server.requestCount(), before);
    writeCredentials(QStringLiteral("old"), kNow.addSecs(-5), QStringLiteral("r4"));
    refreshStatus = 400;
    EXPECT_EQ(read().kind, Kind::signInExpired);
}

TEST_F(GeminiProviderFixture, ARefusedTokenIsRefreshedOnce)
{
    writeCredentials(QStringLiteral("file-token"), kNow.addSecs(600));
    loadStatuses = {401};
    ASSERT_EQ(read().kind, Kind::reported);
    EXPECT_EQ(refreshCount, 1);
    EXPECT_EQ(authorizations(), (QList<QByteArray> {"Bearer file-token", "Bearer fresh-1", "Bearer fresh-1"}));

    loadStatuses = {403, 401};
    EXPECT_EQ(read().kind, Kind::signInExpired);
    EXPECT_EQ(refreshCount, 2);

    loadStatuses = {401, 500};
    EXPECT_EQ(read().kind, Kind::unavailable);

    loadStatuses = {401};
    refreshStatus = 401;
    EXPECT_EQ(read().kind, Kind::signInExpired);
    EXPECT_EQ(refreshCount, 4);
}

} // namespace
