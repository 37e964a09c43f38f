#include "ai_usage/GoogleSignIn.h"

#include "support/LogCapture.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brenlux;
using Server = brenlux::test::LoopbackHttpServer;
using brenlux::test::waitUntil;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

// Plays the browser: sends the request in the given pieces, with a pause between them, and
// returns everything the listener answers before it closes the connection.
QByteArray browse(quint16 port, const QList<QByteArray>& pieces)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    waitUntil([&] {
        return socket.state() == QAbstractSocket::ConnectedState || socket.state() == QAbstractSocket::UnconnectedState;
    }, 5000);
    if (socket.state() != QAbstractSocket::ConnectedState) {
        return "<no connection>";
    }
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        socket.flush();
        waitUntil([] { return false; }, 60);
    }
    waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    answer += socket.readAll();
    return answer;
}

QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

QByteArray page(const QString& html)
{
    const QByteArray body = html.toUtf8();
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

struct GoogleSignInFixture : ::testing::Test {
    QTemporaryDir home;
    Server tokenServer;
    ManualClock clock {kNow};
    QtScheduler scheduler;
    std::optional<GeminiOAuthClient> client = GeminiOAuthClient {QStringLiteral("client-id.example"),
                                                                 QStringLiteral("CLIENT-SECRET-VALUE")};
    QList<QUrl> opened;
    QString credentialsPath = home.filePath(QStringLiteral(".gemini/oauth_creds.json"));
    std::unique_ptr<GoogleBrowserSignIn> signIn;
    QList<std::optional<CLISignInState>> results;
    int states = 0;

    void SetUp() override { make(); }

    void make(std::chrono::milliseconds timeLimit = std::chrono::seconds(60), Scheduler* timer = nullptr)
    {
        GoogleBrowserSignIn::Services services;
        services.client = [this] { return client; };
        services.loopback = std::make_shared<LocalLoopback>(std::chrono::milliseconds(400));
        services.http = std::make_shared<NetworkCLIUsageHTTP>();
        services.writer = std::make_shared<GeminiCredentialsFile>(credentialsPath);
        services.openURL = [this](const QUrl& url) { opened.append(url); };
        services.makeState = [this] { return QStringLiteral("STATE-%1").arg(++states); };
        services.authorizationEndpoint = QUrl(QStringLiteral("https://accounts.example/o/oauth2/v2/auth"));
        services.tokenEndpoint = tokenServer.url(QStringLiteral("/token"));
        signIn = std::make_unique<GoogleBrowserSignIn>(services, clock, timer ? *timer : scheduler, timeLimit);
    }
    bool start()
    {
        return signIn->start([this](std::optional<CLISignInState> result) { results.append(result); });
    }
    // The port of the attempt's redirect, once the authorization page was opened.
    quint16 waitForPort()
    {
        const int count = opened.size();
        if (!waitUntil([&] { return opened.size() > count; }, 5000)) {
            return 0;
        }
        const QUrl redirect(QUrlQuery(opened.last()).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        return static_cast<quint16>(redirect.port());
    }
};

TEST_F(GoogleSignInFixture, SignsInEndToEnd)
{
    brenlux::test::LogCapture log;
    tokenServer.enqueue(Server::Response::json(
        R"({"access_token":"ACCESS-TOKEN-VALUE","refresh_token":"REFRESH-TOKEN-VALUE","expires_in":" 1800 ","scope":"s1 s2","token_type":7,"id_token":"ID-TOKEN-VALUE"})"));
    ASSERT_TRUE(start());
    const quint16 port = waitForPort();
    ASSERT_NE(port, 0);

    const QUrlQuery query(opened.last());
    EXPECT_EQ(opened.last().toString(QUrl::RemoveQuery), QStringLiteral("https://accounts.example/o/oauth2/v2/auth"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client-id.example"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
              QStringLiteral("http://127.0.0.1:%1/oauth2callback").arg(port));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
              QStringLiteral("https://www.googleapis.com/auth/cloud-platform "
                             "https://www.googleapis.com/auth/userinfo.email "
                             "https://www.googleapis.com/auth/userinfo.profile"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("STATE-1"));
    QStringList names;
    for (const auto& item : query.queryItems()) {
        names.append(item.first);
    }
    EXPECT_EQ(names, (QStringList {QStringLiteral("client_id"), QStringLiteral("redirect_uri"),
                                   QStringLiteral("response_type"), QStringLiteral("scope"),
                                   QStringLiteral("access_type"), QStringLiteral("prompt"), QStringLiteral("state")}));

    // The browser's icon request, a wrong state and a missing state: failure pages, the attempt waits on.
    EXPECT_EQ(browse(port, {get("/favicon.ico")}), page(GoogleBrowserSignIn::failurePage()));
    EXPECT_EQ(browse(port, {get("/oauth2callback?state=STATE-2&code=WRONG-STATE-CODE")}),
              page(GoogleBrowserSignIn::failurePage()));
    EXPECT_EQ(browse(port, {get("/oauth2callback?code=NO-STATE-CODE")}), page(GoogleBrowserSignIn::failurePage()));
    EXPECT_EQ(browse(port, {"POST /oauth2callback?state=STATE-1&code=x HTTP/1.1\r\n\r\n"}),
              page(GoogleBrowserSignIn::failurePage()));
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(tokenServer.requestCount(), 0);

    // The good callback arrives in three TCP segments.
    const QByteArray request = get("/oauth2callback?state=STATE-1&code=AUTH-CODE%2F1&scope=x");
    EXPECT_EQ(browse(port, {request.left(7), request.mid(7, 30), request.mid(37)}),
              page(GoogleBrowserSignIn::successPage()));
    ASSERT_EQ(results, (QList<std::optional<CLISignInState>> {std::nullopt}));

    ASSERT_EQ(tokenServer.requestCount(), 1);
    const auto& token = tokenServer.requests()[0];
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(token.body, "code=AUTH-CODE%2F1&client_id=client-id.example&client_secret=CLIENT-SECRET-VALUE"
                          "&redirect_uri=http%3A%2F%2F127.0.0.1%3A"
                              + QByteArray::number(port) + "%2Foauth2callback&grant_type=authorization_code");

    QFile file(credentialsPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected = "{\n"
                                "    \"access_token\": \"ACCESS-TOKEN-VALUE\",\n"
                                "    \"expiry_date\": "
        + QByteArray::number((kNow.toSecsSinceEpoch() + 1800) * 1000)
        + ",\n"
          "    \"id_token\": \"ID-TOKEN-VALUE\",\n"
          "    \"refresh_token\": \"REFRESH-TOKEN-VALUE\",\n"
          "    \"scope\": \"s1 s2\",\n"
          "    \"token_type\": \"Bearer\"\n"
          "}\n";
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_EQ(modeOf(credentialsPath), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(credentialsPath).path()), 0700u);
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(QFileInfo(credentialsPath).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList {QStringLiteral("oauth_creds.json")});

    // The listener is gone with the attempt.
    EXPECT_EQ(browse(port, {get("/oauth2callback?state=STATE-1&code=AGAIN")}), "<no connection>");

    for (const char* secret : {"CLIENT-SECRET-VALUE", "AUTH-CODE", "ACCESS-TOKEN-VALUE", "REFRESH-TOKEN-VALUE",
                               "ID-TOKEN-VALUE", "WRONG-STATE-CODE", "STATE-1"}) {
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret;
    }
}

TEST_F(GoogleSignInFixture, FailuresEndTheAttempt)
{
    const struct {
        QByteArray callback;
        std::optional<Server::Response> token;
    } cases[] = {
        {"/oauth2callback?state=STATE-%1", std::nullopt},
        {"/oauth2callback?state=STATE-%1&code=", std::nullopt},
        {"/oauth2callback?state=STATE-%1&error=access_denied", std::nullopt},
        {"/oauth2callback?state=STATE-%1&code=c", Server::Response::json("{}", 400)},
        {"/oauth2callback?state=STATE-%1&code=c", Server::Response::json("{}", 401)},
        {"/oauth2callback?state=STATE-%1&code=c", Server::Response::json(R"({"access_token":"a"})")},
        {"/oauth2callback?state=STATE-%1&code=c", Server::Response::json(R"({"access_token":"","refresh_token":"r"})")},
        {"/oauth2callback?state=STATE-%1&code=c", Server::Response::json("[]")},
        {"/oauth2callback?state=STATE-%1&code=c",
         Server::Response::json(R"({"access_token":"a","refresh_token":"r","expires_in":1e300})")},
    };
    for (const auto& c : cases) {
        results.clear();
        if (c.token) {
            tokenServer.enqueue(*c.token);
        }
        ASSERT_TRUE(start());
        const quint16 port = waitForPort();
        const QByteArray target = QString::fromLatin1(c.callback).arg(states).toLatin1();
        EXPECT_EQ(browse(port, {get(target)}), page(GoogleBrowserSignIn::failurePage())) << target.constData();
        EXPECT_EQ(results, (QList<std::optional<CLISignInState>> {CLISignInState::failed})) << target.constData();
    }
    EXPECT_FALSE(QFile::exists(credentialsPath));

    // The file cannot be written: its folder is a file.
    credentialsPath = home.filePath(QStringLiteral("blocked/oauth_creds.json"));
    QFile blocker(home.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    make();
    results.clear();
    tokenServer.enqueue(Server::Response::json(R"({"access_token":"a","refresh_token":"r"})"));
    ASSERT_TRUE(start());
    const quint16 port = waitForPort();
    EXPECT_EQ(browse(port, {get(QStringLiteral("/oauth2callback?state=STATE-%1&code=c").arg(states).toLatin1())}),
              page(GoogleBrowserSignIn::failurePage()));
    EXPECT_EQ(results, (QList<std::optional<CLISignInState>> {CLISignInState::failed}));
}

TEST_F(GoogleSignInFixture, StartingAgainCancellingAndNoClient)
{
    client.reset();
    EXPECT_FALSE(start());
    EXPECT_TRUE(opened.isEmpty());

    client = GeminiOAuthClient {QStringLiteral("id"), QStringLiteral("secret")};
    ASSERT_TRUE(start());
    const quint16 first = waitForPort();
    ASSERT_TRUE(start());
    const quint16 second = waitForPort();
    EXPECT_EQ(browse(first, {get("/oauth2callback?state=STATE-1&code=c")}), "<no connection>");

    // A start without a client leaves the running attempt alone.
    client.reset();
    EXPECT_FALSE(start());
    client = GeminiOAuthClient {QStringLiteral("id"), QStringLiteral("secret")};
    EXPECT_EQ(browse(second, {get("/oauth2callback?state=STATE-2")}), page(GoogleBrowserSignIn::failurePage()));
    EXPECT_EQ(results, (QList<std::optional<CLISignInState>> {CLISignInState::failed}));

    results.clear();
    ASSERT_TRUE(start());
    const quint16 third = waitForPort();
    signIn->cancel();
    EXPECT_EQ(browse(third, {get("/oauth2callback?state=STATE-3&code=c")}), "<no connection>");
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(GoogleSignInFixture, ACancelledExchangeEndsAtOnceAndOnlyAnswersTheFailurePage)
{
    // A token endpoint slow to answer, and one that never answers: the exchange would wait for
    // its time limit (ten seconds here); cancelling ends it at once.
    Server::Response slow = Server::Response::json(R"({"access_token":"a","refresh_token":"r"})");
    slow.delay = std::chrono::milliseconds(500);
    Server::Response silent;
    silent.silent = true;
    int attempt = 0;
    for (const Server::Response& token : {slow, silent}) {
        ++attempt;
        tokenServer.enqueue(token);
        ASSERT_TRUE(start());
        const quint16 port = waitForPort();
        QTcpSocket browser;
        browser.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(waitUntil([&] { return browser.state() == QAbstractSocket::ConnectedState; }));
        browser.write(get("/oauth2callback?state=STATE-" + QByteArray::number(attempt) + "&code=c"));
        ASSERT_TRUE(waitUntil([&] { return tokenServer.requestCount() == attempt; }));
        QElapsedTimer sinceCancel;
        sinceCancel.start();
        signIn->cancel();
        QByteArray answer;
        ASSERT_TRUE(waitUntil([&] {
            answer += browser.readAll();
            return browser.state() == QAbstractSocket::UnconnectedState;
        }));
        EXPECT_LT(sinceCancel.elapsed(), 5000) << attempt;
        answer += browser.readAll();
        EXPECT_EQ(answer, page(GoogleBrowserSignIn::failurePage())) << attempt;
        EXPECT_TRUE(results.isEmpty());
        EXPECT_FALSE(QFile::exists(credentialsPath));
    }
}

TEST_F(GoogleSignInFixture, SilentConnectionsAreClosedAndTheTimeLimitEndsTheAttempt)
{
    ManualScheduler manual(&clock);
    make(std::chrono::seconds(300), &manual);
    ASSERT_TRUE(start());
    const quint16 port = waitForPort();
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return idle.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_TRUE(waitUntil([&] { return idle.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(results.isEmpty());

    manual.advance(std::chrono::seconds(299));
    EXPECT_TRUE(results.isEmpty());
    manual.advance(std::chrono::seconds(1));
    EXPECT_EQ(results, (QList<std::optional<CLISignInState>> {CLISignInState::failed}));
    EXPECT_EQ(browse(port, {get("/oauth2callback?state=STATE-1&code=c")}), "<no connection>");
}

TEST(GoogleSignIn, ReadingCallbacks)
{
    using Callback = GoogleBrowserSignIn::Callback;
    const QString state = QStringLiteral("S-1");
    const struct {
        const char* request;
        Callback result;
    } cases[] = {
        {"GET /oauth2callback?state=S-1&code=abc HTTP/1.1\r\nHost: x\r\n\r\n", QStringLiteral("abc")},
        {"GET  /oauth2callback?code=a%2Bb&state=S-1&code=second HTTP/1.1", QStringLiteral("a+b")},
        {"GET /oauth2callback?state=S-1&state=S-2&code=c HTTP/1.1\r\n", QStringLiteral("c")},
        {"GET /oauth2callback?state=S-2&state=S-1&code=c HTTP/1.1\r\n", GoogleBrowserSignIn::Ignored {}},
        {"GET /oauth2callback?state=s-1&code=c HTTP/1.1\r\n", GoogleBrowserSignIn::Ignored {}},
        {"GET /oauth2callback?state=S-1 HTTP/1.1\r\n", GoogleBrowserSignIn::Refused {}},
        {"GET /oauth2callback?state=S-1&code HTTP/1.1\r\n", GoogleBrowserSignIn::Refused {}},
        {"GET /other?state=S-1&code=c HTTP/1.1\r\n", GoogleBrowserSignIn::Ignored {}},
        {"POST /oauth2callback?state=S-1&code=c HTTP/1.1\r\n", GoogleBrowserSignIn::Ignored {}},
        {"GET\r\n", GoogleBrowserSignIn::Ignored {}},
        {"", GoogleBrowserSignIn::Ignored {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GoogleBrowserSignIn::readCallback(QString::fromLatin1(c.request), state), c.result) << c.request;
    }
    EXPECT_EQ(GoogleBrowserSignIn::readCallback(QStringLiteral("GET /oauth2callback?state=&code=c HTTP/1.1"), QString()),
              Callback(GoogleBrowserSignIn::Ignored {}));
}

TEST(GoogleSignIn, CredentialsFileDataAndPages)
{
    const auto data = GoogleBrowserSignIn::credentialsFileData(R"({"access_token":"a","refresh_token":"r"})", kNow);
    ASSERT_TRUE(data);
    const QJsonObject file = QJsonDocument::fromJson(*data).object();
    EXPECT_EQ(file.value(QStringLiteral("expiry_date")).toInteger(), (kNow.toSecsSinceEpoch() + 3600) * 1000);
    EXPECT_EQ(file.value(QStringLiteral("token_type")).toString(), QStringLiteral("Bearer"));
    EXPECT_FALSE(file.contains(QStringLiteral("scope")));
    EXPECT_FALSE(file.contains(QStringLiteral("id_token")));
    EXPECT_FALSE(GoogleBrowserSignIn::credentialsFileData(R"({"access_token":"a","refresh_token":""})", kNow));
    EXPECT_FALSE(GoogleBrowserSignIn::credentialsFileData("[]", kNow));

    EXPECT_EQ(GoogleBrowserSignIn::successPage().toUtf8().size(), 222);
    EXPECT_EQ(GoogleBrowserSignIn::failurePage().toUtf8().size(), 231);
    // The pages' style names a generic font family only, which every browser has on every system.
    static const QRegularExpression font(QStringLiteral("font: 15px ([^;]*);"));
    for (const QString& page : {GoogleBrowserSignIn::successPage(), GoogleBrowserSignIn::failurePage()}) {
        EXPECT_EQ(font.match(page).captured(1), QStringLiteral("sans-serif"));
    }
}

TEST(GoogleSignIn, CredentialsFilePermissions)
{
    QTemporaryDir home;
    // An existing folder keeps its permissions; an existing file readable by others becomes private.
    const QString folder = home.filePath(QStringLiteral(".gemini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString path = folder + QStringLiteral("/oauth_creds.json");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ::chmod(QFile::encodeName(path).constData(), 0644);
    GeminiCredentialsFile writer(path);
    ASSERT_TRUE(writer.write("{\"new\":1}"));
    EXPECT_EQ(modeOf(folder), 0755u);
    EXPECT_EQ(modeOf(path), 0600u);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "{\"new\":1}");

    // Folders made on the way are private.
    GeminiCredentialsFile deep(home.filePath(QStringLiteral("a/b/oauth_creds.json")));
    ASSERT_TRUE(deep.write("x"));
    EXPECT_EQ(modeOf(home.filePath(QStringLiteral("a"))), 0700u);
    EXPECT_EQ(modeOf(home.filePath(QStringLiteral("a/b"))), 0700u);
    EXPECT_EQ(GeminiCredentialsFile::defaultPath(), userHomeFolder() + QStringLiteral("/.gemini/oauth_creds.json"));
}

} // namespace
