#include "ai_usage/CLIUsage.h"
#include "ai_usage/UsageDates.h"

#include "fakes/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brenlux;
using Server = brenlux::test::LoopbackHttpServer;

namespace {

QJsonValue jsonValue(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(CLIUsageBasics, NumberReadsNumbersAndNumericTextOnly)
{
    const struct {
        const char* json;
        std::optional<double> expected;
    } cases[] = {
        {"12.5", 12.5},
        {"0", 0.0},
        {"-3", -3.0},
        {"true", std::nullopt},
        {"false", std::nullopt},
        {"null", std::nullopt},
        {"\" 42 \"", 42.0},
        {"\"\\t7.5\"", 7.5},
        {"\"50%\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"1e3\"", 1000.0},
        {"\"+2\"", 2.0},
        {"\"\\n5\"", std::nullopt},
        {"\"inf\"", std::nullopt},
        {"\"nan\"", std::nullopt},
        {"\"abc\"", std::nullopt},
        {"[1]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cliNumber(jsonValue(c.json)), c.expected) << c.json;
    }
    EXPECT_EQ(cliNumber(QJsonValue(QJsonValue::Undefined)), std::nullopt);
}

TEST(CLIUsageBasics, DateReadsIsoTextsSecondsAndMilliseconds)
{
    const QDateTime instant = QDateTime(QDate(2026, 1, 5), QTime(9, 30, 0), Qt::UTC);
    const QDateTime withMs = instant.addMSecs(250);
    const struct {
        const char* json;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"\"2026-01-05T09:30:00Z\"", instant},
        {"\"2026-01-05T09:30:00.250Z\"", withMs},
        {"\"2026-01-05T10:30:00+01:00\"", instant},
        {"\"2026-01-05T09:30:00.250123Z\"", withMs},
        {"\"2026-01-05 09:30:00Z\"", std::nullopt},
        {"\"2026-01-05T09:30:00\"", std::nullopt},
        {"\"2026-02-30T09:30:00Z\"", std::nullopt},
        {"1767605400", instant},
        {"1767605400250", withMs},
        {"\"1767605400\"", instant},
        {"\" 1767605400\"", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"\"\"", std::nullopt},
        {"true", std::nullopt},
        {"1e300", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cliDate(jsonValue(c.json)), c.expected) << c.json;
    }
}

// Times show hour and minute only, in every locale, also in the C locale whose short time
// format carries seconds.
TEST(CLIUsageBasics, UsageDatesShowHoursAndMinutesWithoutSeconds)
{
    const QDateTime now(QDate(2026, 1, 6), QTime(10, 0, 15), QTimeZone::utc()); // a Tuesday
    const QDateTime laterToday = now.addSecs(4 * 3600 + 5 * 60 + 30);             // 14:05:45
    const QDateTime tomorrow = laterToday.addDays(1);
    const QDateTime yesterday = now.addDays(-1).addSecs(-3600);                  // Jan 5 09:00:15
    const struct {
        const char* locale;
        const char* today;
        const char* otherDay;
        const char* checked;
    } cases[] = {
        {"C", "Resets 14:05", "Resets Wed 14:05", "Checked at Jan 5 09:00"},
        {"en_US", "Resets 2:05 PM", "Resets Wed 2:05 PM", "Checked at Jan 5 9:00 AM"},
        {"de_DE", "Resets 14:05", "Resets Mi. 14:05", "Checked at Jan. 5 09:00"},
        {"ja_JP", "Resets 14:05", "Resets \u6c34 14:05", "Checked at 1\u6708 5 9:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const UsageCalendar calendar {QTimeZone::utc(), QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(resetsText(laterToday, now, calendar).toStdString(), c.today);
        EXPECT_EQ(resetsText(tomorrow, now, calendar).toStdString(), c.otherDay);
        EXPECT_EQ(checkedAtText(yesterday, now, calendar).toStdString(), c.checked);
    }
}

TEST(CLIUsageBasics, HomeFolderTakesTheTrimmedVariableOrTheDefault)
{
    QProcessEnvironment environment;
    const QString fallback = userHomeFolder() + QStringLiteral("/.grok");
    EXPECT_EQ(cliHomeFolder(QStringLiteral(".grok"), QStringLiteral("GROK_HOME"), environment), fallback);
    environment.insert(QStringLiteral("GROK_HOME"), QStringLiteral("  \t "));
    EXPECT_EQ(cliHomeFolder(QStringLiteral(".grok"), QStringLiteral("GROK_HOME"), environment), fallback);
    environment.insert(QStringLiteral("GROK_HOME"), QStringLiteral(" ~/tools/grok\t"));
    EXPECT_EQ(cliHomeFolder(QStringLiteral(".grok"), QStringLiteral("GROK_HOME"), environment),
              QStringLiteral("~/tools/grok"));
    environment.insert(QStringLiteral("GROK_HOME"), QStringLiteral("/opt/grok\n"));
    EXPECT_EQ(cliHomeFolder(QStringLiteral(".grok"), QStringLiteral("GROK_HOME"), environment),
              QStringLiteral("/opt/grok\n"));
    // The tests run with a private home.
    EXPECT_EQ(userHomeFolder(), QDir::cleanPath(brenlux::test::privateHome()));
    EXPECT_TRUE(userBinFolders().contains(userHomeFolder() + QStringLiteral("/.local/bin")));
}

TEST(CLIUsageBasics, FilesAreReadUpToTheLimit)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'a'));
        return file.fileName();
    };
    LocalCLIFiles files;
    const QString exact = write(QStringLiteral("exact"), LocalCLIFiles::kMaxFileBytes);
    const QString over = write(QStringLiteral("over"), LocalCLIFiles::kMaxFileBytes + 1);
    ASSERT_TRUE(files.data(exact).has_value());
    EXPECT_EQ(files.data(exact)->size(), LocalCLIFiles::kMaxFileBytes);
    EXPECT_FALSE(files.data(over).has_value());
    EXPECT_FALSE(files.data(dir.filePath(QStringLiteral("missing"))).has_value());
    EXPECT_FALSE(files.data(dir.path()).has_value());

    // A file that cannot be read: below a file, whoever runs the test; without read
    // permission, for anyone but root.
    EXPECT_FALSE(files.data(exact + QStringLiteral("/inside")).has_value());
    QFile unreadable(write(QStringLiteral("secret"), 10));
    unreadable.setPermissions(QFileDevice::WriteOwner);
    if (::geteuid() != 0) {
        EXPECT_FALSE(files.data(unreadable.fileName()).has_value());
    }

    QDir(dir.path()).mkdir(QStringLiteral(".hidden"));
    const QStringList names = files.contentsOfFolder(dir.path());
    EXPECT_TRUE(names.contains(QStringLiteral(".hidden")));
    EXPECT_TRUE(names.contains(QStringLiteral("exact")));
    EXPECT_TRUE(files.contentsOfFolder(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

UsageHttpRequest get(const QUrl& url)
{
    UsageHttpRequest request;
    request.url = url;
    request.headers = {{"Authorization", "Bearer t"}, {"User-Agent", "Other"}, {"Accept", "application/json"}};
    return request;
}

TEST(CLIUsageBasics, HttpMapsStatusesAndSetsTheUserAgent)
{
    Server server;
    NetworkCLIUsageHTTP http;
    const struct {
        Server::Response response;
        CLIHTTPResult expected;
    } cases[] = {
        {Server::Response::json("{\"a\":1}"), CLIHTTPResult::withBody("{\"a\":1}")},
        {Server::Response::json("", 204), CLIHTTPResult::withBody({})},
        {Server::Response::json("{}", 500), CLIHTTPResult::failed()},
        {Server::Response::json("{}", 404), CLIHTTPResult::failed()},
        {Server::Response::json("no", 401), CLIHTTPResult::unauthorized()},
        {Server::Response::json("no", 403), CLIHTTPResult::unauthorized()},
        {Server::Response::json(QByteArray(1'000'000, ' ')), CLIHTTPResult::withBody(QByteArray(1'000'000, ' '))},
        {Server::Response::json(QByteArray(1'000'001, ' ')), CLIHTTPResult::failed()},
    };
    for (const auto& c : cases) {
        server.enqueue(c.response);
        const CLIHTTPResult result = QCoro::waitFor(http.send(get(server.url(QStringLiteral("/usage?x=1")))));
        EXPECT_EQ(result.kind, c.expected.kind) << c.response.status;
        EXPECT_EQ(result.body, c.expected.body) << c.response.status;
    }
    ASSERT_FALSE(server.requests().isEmpty());
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/usage?x=1");
    EXPECT_EQ(request.header("User-Agent"), "Brenlux");
    EXPECT_EQ(request.header("Authorization"), "Bearer t");
    const QList<QByteArray> names = request.headerNames();
    EXPECT_LT(names.indexOf("Authorization"), names.indexOf("User-Agent"));
    EXPECT_LT(names.indexOf("User-Agent"), names.indexOf("Accept"));
    EXPECT_FALSE(request.hasHeader("Cookie"));
}

TEST(CLIUsageBasics, HttpEnforcesTheSizeLimitWhileStreaming)
{
    Server server;
    NetworkCLIUsageHTTP http(std::chrono::seconds(20));
    Server::Response endless;
    endless.endless = true;
    server.enqueue(endless);
    EXPECT_EQ(QCoro::waitFor(http.send(get(server.url(QStringLiteral("/a"))))), CLIHTTPResult::failed());

    Server::Response unsized = Server::Response::json(QByteArray(1'500'000, ' '));
    unsized.closeDelimited = true;
    server.enqueue(unsized);
    EXPECT_EQ(QCoro::waitFor(http.send(get(server.url(QStringLiteral("/b"))))), CLIHTTPResult::failed());
}

TEST(CLIUsageBasics, HttpTimesOutAndFailsWithoutAServer)
{
    Server server;
    NetworkCLIUsageHTTP http(std::chrono::milliseconds(300));
    Server::Response silent;
    silent.silent = true;
    server.enqueue(silent);
    EXPECT_EQ(QCoro::waitFor(http.send(get(server.url(QStringLiteral("/slow"))))), CLIHTTPResult::failed());

    const QUrl closed = server.url(QStringLiteral("/x"));
    server.close();
    EXPECT_EQ(QCoro::waitFor(http.send(get(closed))), CLIHTTPResult::failed());
}

TEST(CLIUsageBasics, HttpKeepsEachRequestsOwnTimeOut)
{
    // A sender made without a time-out lets a slow answer arrive within the request's own limit.
    Server server;
    NetworkCLIUsageHTTP http;
    Server::Response slow = Server::Response::json("{\"ok\":true}");
    slow.delay = std::chrono::milliseconds(400);
    server.enqueue(slow);
    UsageHttpRequest patient = get(server.url(QStringLiteral("/slow")));
    patient.timeout = std::chrono::seconds(5);
    EXPECT_EQ(QCoro::waitFor(http.send(patient)), CLIHTTPResult::withBody("{\"ok\":true}"));

    server.enqueue(slow);
    UsageHttpRequest hasty = get(server.url(QStringLiteral("/slow")));
    hasty.timeout = std::chrono::milliseconds(100);
    EXPECT_EQ(QCoro::waitFor(http.send(hasty)), CLIHTTPResult::failed());
}

TEST(CLIUsageBasics, HttpRequestsEndWhenTheirClientOrScopeGoes)
{
    // The server never answers and the time limit is far away: the request still ends, failed,
    // as soon as its client or its scope is destroyed, so that nothing is left waiting on it.
    for (const bool clientGoes : {true, false}) {
        Server server;
        Server::Response silent;
        silent.silent = true;
        server.enqueue(silent);
        auto http = std::make_unique<NetworkCLIUsageHTTP>(std::chrono::seconds(60));
        auto scope = std::make_unique<QObject>();
        UsageHttpRequest request = get(server.url(QStringLiteral("/slow")));
        request.abandonedWith = scope.get();
        std::optional<CLIHTTPResult> result;
        const auto fetch = [](CLIUsageHTTP& http, UsageHttpRequest request,
                              std::optional<CLIHTTPResult>& result) -> QCoro::Task<> {
            result = co_await http.send(std::move(request));
        };
        fetch(*http, std::move(request), result);
        ASSERT_TRUE(test::waitUntil([&] { return server.requestCount() == 1; }, 5000)) << clientGoes;
        if (clientGoes) {
            http.reset();
        } else {
            scope.reset();
        }
        ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 5000)) << clientGoes;
        EXPECT_EQ(*result, CLIHTTPResult::failed()) << clientGoes;
    }
}

TEST(CLIUsageBasics, HttpFollowsRedirectsOnlyWithinTheOrigin)
{
    Server server;
    Server elsewhere;
    NetworkCLIUsageHTTP http;
    server.enqueue(Server::Response::redirect("/moved"));
    server.enqueue(Server::Response::json("{\"ok\":true}"));
    EXPECT_EQ(QCoro::waitFor(http.send(get(server.url(QStringLiteral("/start"))))),
              CLIHTTPResult::withBody("{\"ok\":true}"));
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[1].target, "/moved");
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Bearer t");

    server.enqueue(Server::Response::redirect(elsewhere.url(QStringLiteral("/steal")).toEncoded()));
    elsewhere.enqueue(Server::Response::json("{}"));
    EXPECT_EQ(QCoro::waitFor(http.send(get(server.url(QStringLiteral("/start"))))), CLIHTTPResult::failed());
    EXPECT_EQ(elsewhere.requestCount(), 0);
}

TEST(CLIUsageBasics, HeaderValuesWithControlCharactersAreRefused)
{
    EXPECT_TRUE(isSafeHeaderValue(QStringLiteral("abc.DEF-123_=")));
    EXPECT_FALSE(isSafeHeaderValue(QStringLiteral("abc\r\nX-Evil: 1")));
    EXPECT_FALSE(isSafeHeaderValue(QStringLiteral("abc\n")));
    EXPECT_FALSE(isSafeHeaderValue(QStringLiteral("a\tb")));
    EXPECT_FALSE(isSafeHeaderValue(QString(QChar(0))));
    EXPECT_FALSE(isSafeHeaderValue(QByteArrayView("x\x7fy")));
}

} // namespace
