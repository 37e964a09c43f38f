// Signing in from the command-line tool pages, over the controllers the app builds: Grok and Kimi
// through a login shell and the tool's own login command (fakes in temporary folders), Gemini
// through the app's browser sign-in against authorization and token endpoints on loopback, with
// the test playing the browser. No sign-in leaves a token, a code or a state in the log.
#include "settings/AIUsageFixtureHome.h"

#include "ai_usage/CLIUsageSetup.h"
#include "ai_usage/ClaudeUsage.h"
#include "ai_usage/GoogleSignIn.h"
#include "support/LogCapture.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/LoopbackHttpServer.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "settings/AIUsagePresenter.h"
#include "settings/SettingsPresenter.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brenlux::test {
namespace {

using Server = LoopbackHttpServer;

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

const QByteArray kGrokAnswer = R"({"creditUsagePercent":42,"subscriptionTier":"SuperGrok"})";
const QByteArray kKimiAnswer = R"({"usage":{"limit":100,"used":10},"limits":[{"window":{"duration":5,"timeUnit":"TIME_UNIT_HOUR"},"detail":{"limit":100,"used":42}}]})";
const QByteArray kQuotaAnswer = R"({"buckets":[{"remainingFraction":0.58,"resetTime":"2030-01-01T00:00:00Z","modelId":"gemini-2.5-pro"}]})";
const QByteArray kTokenAnswer = R"({"access_token":"GEMINI-ACCESS-TOKEN","refresh_token":"GEMINI-REFRESH-TOKEN","expires_in":3600,"scope":"s","token_type":"Bearer","id_token":"GEMINI-ID-TOKEN"})";

// A tool's sign-in as its login command leaves it in the home.
struct ToolSignIn {
    AIService service;
    const char* program;
    const char* credentials; // below the home
    QByteArray bytes;
    const char* token;
};

ToolSignIn toolSignIn(AIService service)
{
    const QByteArray later = QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600);
    if (service == AIService::kimi) {
        return {service, "kimi", ".kimi-code/credentials/kimi-code.json",
                R"({"access_token":"KIMI-ACCESS-TOKEN","expires_at":)" + later + "}", "KIMI-ACCESS-TOKEN"};
    }
    return {service, "grok", ".grok/auth.json",
            R"({"https://auth.x.ai":{"key":"GROK-ACCESS-TOKEN","user_id":"u-1","email":"me@example.com"}})",
            "GROK-ACCESS-TOKEN"};
}

class AIUsageSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + savedPath);
        shell = bin.filePath("fake-login-shell");
        // A real login shell would reset the search path; this one checks its arguments and runs the
        // command text with sh.
        FixtureHome::writeFile(shell, "#!/bin/sh\n[ \"$1\" = -l ] && [ \"$2\" = -c ] || exit 99\nexec /bin/sh -c \"$3\"\n",
                               true);
        server.setHandler([this](const Server::Request& request) { return answer(request); });
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        const QStringList messages = log.messages();
        // The capture was live: every category, debug included, went through it.
        EXPECT_FALSE(messages.isEmpty());
        for (const QString& secret : secrets) {
            for (const QString& line : messages) {
                EXPECT_FALSE(line.contains(secret)) << secret.toStdString() << " in: " << line.toStdString();
            }
        }
    }

    Server::Response answer(const Server::Request& request)
    {
        const QByteArray path = request.path();
        if (path == "/v1/billing") {
            return Server::Response::json(kGrokAnswer);
        }
        if (path == "/coding/v1/usages") {
            return Server::Response::json(kKimiAnswer);
        }
        if (path == "/v1internal:loadCodeAssist") {
            return Server::Response::json(R"({"cloudaicompanionProject":"proj-1"})");
        }
        if (path == "/v1internal:retrieveUserQuota") {
            return Server::Response::json(kQuotaAnswer);
        }
        if (path == "/token") {
            return Server::Response::json(kTokenAnswer);
        }
        if (path == "/o/oauth2/v2/auth") {
            // The user agrees: back to the app's redirect with the state and a code.
            const QUrlQuery query(QUrl(QString::fromLatin1("http://x" + request.target)));
            QUrl back(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
            back.setQuery(QStringLiteral("state=%1&code=AUTH-CODE-VALUE%2F1&scope=s")
                              .arg(query.queryItemValue("state", QUrl::FullyDecoded)));
            return Server::Response::redirect(back.toEncoded());
        }
        return Server::Response::json("{}", 404);
    }

    // The settings window with the command-line controllers the app builds, their services here.
    void start()
    {
        harness = std::make_unique<SettingsHarness>(defaults.path());
        ASSERT_NE(harness->view(), nullptr) << harness->error().toStdString();
        CLIUsageEndpoints endpoints;
        endpoints.grokHost = server.origin();
        endpoints.kimiHost = server.origin();
        endpoints.gemini.token = server.url("/token");
        endpoints.gemini.codeAssist = server.origin();
        endpoints.googleAuthorization = server.url("/o/oauth2/v2/auth");
        endpoints.loginShell = shell;
        cli = makeCLIUsageControllers(harness->store(), SystemClock::shared(), QtScheduler::shared(),
                                      [this](const QUrl& url) { opened.append(url); }, &owner, endpoints);
        // The app always has a Claude controller; the "Other" page is routed only beside one.
        claude = std::make_unique<ClaudeUsageController>(
            FolderBookmarkStore(harness->store(), FolderBookmarkStore::kClaudeKey), SystemClock::shared());
        AIUsageControllers controllers;
        controllers.claude = claude.get();
        controllers.cli = cli.controllers;
        harness->presenter().aiUsagePresenter()->attach(controllers);
        page = std::make_unique<ServicePageProbe>(*harness);
    }

    // Opens a tool's page from the "Other" page, as the user does.
    void openPage(AIService service)
    {
        ASSERT_TRUE(harness->showPage("aiUsage"));
        ASSERT_TRUE(page->waitForView("AIUsageSettingsPage"));
        harness->click(harness->find("aiService-other"));
        ASSERT_TRUE(page->waitForView("OtherAIsView"));
        harness->click(harness->find("availableAI-" + toText(service)));
        ASSERT_TRUE(page->waitForView("CLIServiceView"));
        ASSERT_TRUE(waitUntil([&] { return !page->text("serviceStatusText").isEmpty() && !page->actions().isEmpty(); }));
    }

    // A login command that prints a sign-in link, marks that it runs, waits until the test lets
    // it finish (or is asked to end), then leaves the sign-in in the home and exits with 0.
    void writeTool(const ToolSignIn& tool)
    {
        const QByteArray script = "#!/bin/sh\n[ \"$1\" = login ] || exit 2\n"
                                  "finish() {\n  mkdir -p \"$(dirname \"$HOME/"
            + QByteArray(tool.credentials) + "\")\"\n  cat > \"$HOME/" + tool.credentials + "\" <<'END'\n" + tool.bytes
            + "\nEND\n  : > '" + QFile::encodeName(marker("ended")) + "'\n  exit 0\n}\n"
            + "trap finish TERM\n"
              "printf 'Open https://auth.example/device?user_code=DEVICE-CODE-1 to sign in.\\n'\n"
              ": > '" + QFile::encodeName(marker("started")) + "'\n"
            + "while [ ! -e '" + QFile::encodeName(marker("go")) + "' ]; do sleep 0.05; done\nfinish\n";
        FixtureHome::writeFile(bin.filePath(QString::fromLatin1(tool.program)), script, true);
    }
    QString marker(const char* name) const { return bin.filePath(QStringLiteral("marker-") + QLatin1String(name)); }
    bool enabled(AIService service) const
    {
        return harness->storedDefaults().value(CLIConnectedFlag::key(service)).toBool();
    }

    FixtureHome home;
    QTemporaryDir defaults;
    QTemporaryDir bin;
    QByteArray savedPath = qgetenv("PATH");
    QString shell;
    Server server;
    LogCapture log;
    QStringList secrets {"GROK-ACCESS-TOKEN", "KIMI-ACCESS-TOKEN", "DEVICE-CODE-1", "GEMINI-ACCESS-TOKEN",
                         "GEMINI-REFRESH-TOKEN", "GEMINI-ID-TOKEN", "AUTH-CODE-VALUE", "FIXTURE-CLIENT-SECRET"};
    QList<QUrl> opened;
    QObject owner;
    std::unique_ptr<SettingsHarness> harness;
    std::unique_ptr<ClaudeUsageController> claude;
    CLIUsageControllers cli;
    std::unique_ptr<ServicePageProbe> page;
};

// "Sign In" with no sign-in kept: the tool's login command runs and the page waits; once it ends,
// the page shows the usage and the three buttons of a connected tool.
TEST_F(AIUsageSignIn, GrokAndKimiSignInThroughTheirLoginCommands)
{
    const struct {
        AIService service;
        const char* waiting;
        QList<QUrl> opened; // Grok's tool opens the browser itself; Kimi's link is opened for it
        const char* status;
        const char* account;
        QByteArray request;
    } cases[] = {
        {AIService::grok, "Finish signing in in your browser. Brenlux shows Grok's usage when you're done.", {},
         "Weekly credits: 42% used", "me@example.com (SuperGrok)", "/v1/billing?format=credits"},
        {AIService::kimi, "Finish signing in in your browser. Brenlux shows Kimi's usage when you're done.",
         {QUrl("https://auth.example/device?user_code=DEVICE-CODE-1")}, "5-hour limit: 42% used", "",
         "/coding/v1/usages"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(toText(c.service).toStdString());
        const ToolSignIn tool = toolSignIn(c.service);
        writeTool(tool);
        for (const char* name : {"started", "go", "ended"}) {
            QFile::remove(marker(name));
        }
        opened.clear();
        const int requestsBefore = server.requestCount();
        openPage(c.service);
        EXPECT_EQ(page->text("serviceStatusText"), "Not connected");
        EXPECT_EQ(page->actions(), QStringList {"signIn"});

        ASSERT_TRUE(page->press("signIn"));
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(marker("started")); }));
        ASSERT_TRUE(waitUntil([&] { return opened == c.opened; }, 3000)) << opened.size();
        EXPECT_EQ(page->text("serviceMessage"), c.waiting);
        EXPECT_EQ(page->actions(), QStringList {"signIn"});
        EXPECT_EQ(server.requestCount(), requestsBefore);
        EXPECT_FALSE(enabled(c.service));

        FixtureHome::writeFile(marker("go"), {});
        ASSERT_TRUE(page->waitForStatus(c.status)) << page->text("serviceStatusText").toStdString();
        EXPECT_EQ(page->actions(), (QStringList {"signInAgain", "refresh", "disconnect"}));
        EXPECT_EQ(page->text("serviceMessage"), QString());
        EXPECT_EQ(page->account(), QString::fromUtf8(c.account));
        EXPECT_TRUE(enabled(c.service));
        ASSERT_GT(server.requestCount(), requestsBefore);
        const Server::Request& request = server.requests().last();
        EXPECT_EQ(request.target, c.request);
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer ") + tool.token);
        EXPECT_EQ(opened, c.opened);
    }
}

// A tool that is not installed: its install page opens and the page says so. A login command
// that fails: the page asks to try again.
TEST_F(AIUsageSignIn, AMissingOrFailingToolSaysSoOnThePage)
{
    const QString failed = QStringLiteral("Signing in didn't finish. Click Sign In to try again.");
    const struct {
        AIService service;
        QByteArray tool; // the login command's script; empty: none is installed
        QList<QUrl> opened;
        QString message;
    } cases[] = {
        {AIService::grok, {}, {QUrl("https://x.ai/cli")},
         "Grok's command-line tool isn't on this computer, so its install page opened in your browser. Install it, "
         "then click Sign In again."},
        {AIService::kimi, {}, {QUrl("https://www.kimi.com/code/docs/en/kimi-cli/getting-started.html")},
         "Kimi's command-line tool isn't on this computer, so its install page opened in your browser. Install it, "
         "then click Sign In again."},
        {AIService::gemini, {}, {QUrl("https://github.com/google-gemini/gemini-cli")},
         "Gemini CLI isn't on this computer, so its install page opened in your browser. Install it, then click "
         "Sign In again."},
        {AIService::kimi, "#!/bin/sh\necho 'login refused' >&2\nexit 3\n", {}, failed},
        {AIService::grok, "#!/bin/sh\nexit 0\n", {}, failed}, // ends without a sign-in that works
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(toText(c.service).toStdString() + (c.tool.isEmpty() ? " missing" : " failing"));
        if (!c.tool.isEmpty()) {
            FixtureHome::writeFile(bin.filePath(toText(c.service)), c.tool, true);
        }
        opened.clear();
        openPage(c.service);
        ASSERT_TRUE(page->press("signIn"));
        ASSERT_TRUE(waitUntil([&] { return page->text("serviceMessage") == c.message; }))
            << page->text("serviceMessage").toStdString();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(page->text("serviceStatusText"), "Not connected");
        EXPECT_EQ(page->actions(), QStringList {"signIn"});
        EXPECT_FALSE(enabled(c.service));
    }
    EXPECT_EQ(server.requestCount(), 0);
}

// "Disconnect" while "Sign In Again" waits: the login command is asked to end, and its late
// success changes nothing.
TEST_F(AIUsageSignIn, DisconnectWhileAToolSignsInDropsItsLateResult)
{
    const ToolSignIn tool = toolSignIn(AIService::grok);
    home.write(tool.credentials, tool.bytes);
    writeTool(tool);
    start();
    openPage(AIService::grok);
    // "Sign In" uses the sign-in the tool keeps: no login command runs.
    ASSERT_TRUE(page->press("signIn"));
    ASSERT_TRUE(page->waitForStatus("Weekly credits: 42% used")) << page->text("serviceStatusText").toStdString();
    EXPECT_FALSE(QFileInfo::exists(marker("started")));
    EXPECT_EQ(page->actions(), (QStringList {"signInAgain", "refresh", "disconnect"}));

    ASSERT_TRUE(page->press("signInAgain"));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(marker("started")); }));
    EXPECT_EQ(page->text("serviceMessage"), "Finish signing in in your browser. Brenlux shows Grok's usage when you're done.");
    EXPECT_EQ(page->actions(), (QStringList {"signInAgain", "refresh", "disconnect"}));
    const int requests = server.requestCount();

    ASSERT_TRUE(page->press("disconnect"));
    ASSERT_TRUE(page->waitForStatus("Not connected"));
    // The tool, asked to end, still finishes its sign-in and exits with 0.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(marker("ended")); }));
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(page->text("serviceStatusText"), "Not connected");
    EXPECT_EQ(page->text("serviceMessage"), QString());
    EXPECT_EQ(page->actions(), QStringList {"signIn"});
    EXPECT_FALSE(enabled(AIService::grok));
    EXPECT_EQ(server.requestCount(), requests);
}

// Gemini: the authorization page opens in the "browser" (the test), which follows the redirect to
// the app's loopback callback; the code is exchanged, the credentials file is written for its
// owner only and the usage shows. Then "Disconnect" while "Sign In Again" waits: the callback
// finds no listener and nothing changes.
TEST_F(AIUsageSignIn, GeminiSignsInThroughTheBrowserAndDisconnectEndsAWaitingAttempt)
{
    // Gemini CLI installed with npm under ~/.local, its OAuth client in its core package.
    home.write(".local/bin/gemini", "#!/bin/sh\nexit 0\n", true);
    home.write(".local/lib/node_modules/@google/gemini-cli/node_modules/@google/gemini-cli-core/dist/src/code_assist/oauth2.js",
               "const OAUTH_CLIENT_ID = 'fixture-client.example';\nconst OAUTH_CLIENT_SECRET = 'FIXTURE-CLIENT-SECRET';\n");
    start();
    openPage(AIService::gemini);
    EXPECT_FALSE(page->text("serviceWarning").isEmpty());

    ASSERT_TRUE(page->press("signIn"));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; })) << opened.size();
    const QUrl authorization = opened.first();
    const QUrlQuery query(authorization);
    EXPECT_EQ(authorization.toString(QUrl::RemoveQuery), server.url("/o/oauth2/v2/auth").toString());
    EXPECT_EQ(query.queryItemValue("client_id"), "fixture-client.example");
    const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
    EXPECT_EQ(redirect.host(), "127.0.0.1");
    EXPECT_EQ(redirect.path(), "/oauth2callback");
    const QString state = query.queryItemValue("state");
    ASSERT_FALSE(state.isEmpty());
    secrets << state;
    EXPECT_EQ(page->text("serviceMessage"), "Finish signing in in your browser. Brenlux shows Gemini's usage when you're done.");

    // The browser: the authorization page redirects to the app's callback, which answers.
    QNetworkAccessManager browser;
    const auto visit = [&](const QUrl& url) {
        std::unique_ptr<QNetworkReply> reply(browser.get(QNetworkRequest(url)));
        waitUntil([&] { return reply->isFinished(); });
        return std::make_pair(reply->error(), reply->readAll());
    };
    const auto [error, body] = visit(authorization);
    EXPECT_EQ(error, QNetworkReply::NoError);
    EXPECT_EQ(QString::fromUtf8(body), GoogleBrowserSignIn::successPage());

    ASSERT_TRUE(page->waitForStatus("Pro quota: 42% used")) << page->text("serviceStatusText").toStdString();
    EXPECT_EQ(page->actions(), (QStringList {"signInAgain", "refresh", "disconnect"}));
    EXPECT_EQ(page->text("serviceMessage"), QString());
    // Gemini's reading names no account, so the row stays hidden.
    EXPECT_EQ(page->account(), QString());
    EXPECT_TRUE(enabled(AIService::gemini));
    const QString credentials = home.path(".gemini/oauth_creds.json");
    EXPECT_EQ(modeOf(credentials), 0600u);
    EXPECT_EQ(modeOf(home.path(".gemini")), 0700u);
    const QByteArray written = home.read(".gemini/oauth_creds.json");
    EXPECT_TRUE(written.contains("\"refresh_token\": \"GEMINI-REFRESH-TOKEN\"")) << written.constData();
    int tokenRequests = 0;
    for (const Server::Request& request : server.requests()) {
        if (request.path() == "/token") {
            ++tokenRequests;
            EXPECT_TRUE(request.body.contains("code=AUTH-CODE-VALUE%2F1&client_id=fixture-client.example"))
                << request.body.constData();
        }
        if (request.path().startsWith("/v1internal:")) {
            EXPECT_EQ(request.header("Authorization"), "Bearer GEMINI-ACCESS-TOKEN");
        }
    }
    EXPECT_EQ(tokenRequests, 1);

    // "Sign In Again", then "Disconnect" before the browser comes back.
    ASSERT_TRUE(page->press("signInAgain"));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    const QString secondState = QUrlQuery(opened.last()).queryItemValue("state");
    secrets << secondState;
    EXPECT_NE(secondState, state);
    ASSERT_TRUE(page->press("disconnect"));
    ASSERT_TRUE(page->waitForStatus("Not connected"));
    const int requests = server.requestCount();
    const auto [lateError, lateBody] = visit(opened.last());
    EXPECT_NE(lateError, QNetworkReply::NoError);
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(server.requestCount(), requests + 1); // the authorization page only, no token exchange
    EXPECT_EQ(home.read(".gemini/oauth_creds.json"), written);
    EXPECT_EQ(page->text("serviceStatusText"), "Not connected");
    EXPECT_EQ(page->text("serviceMessage"), QString());
    EXPECT_EQ(page->actions(), QStringList {"signIn"});
    EXPECT_FALSE(enabled(AIService::gemini));
}

} // namespace
} // namespace brenlux::test
