// The folder-backed AI service pages over a home folder of the test's own: Claude's Connect
// installs the status-line hook in the home's settings.json, the hook run as Claude Code runs it
// feeds the page, and Disconnect puts the settings back; Codex and Cursor read their sign-ins
// from the home and their usage from a loopback server.
#include "settings/AIUsageFixtureHome.h"

#include "ai_usage/ClaudeCodeSetup.h"
#include "ai_usage/ClaudeUsage.h"
#include "ai_usage/CodexUsage.h"
#include "ai_usage/CursorFixture.h"
#include "ai_usage/CursorUsage.h"
#include "core/Clock.h"
#include "fakes/LoopbackHttpServer.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "settings/AIUsagePresenter.h"
#include "settings/SettingsPresenter.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace brenlux::test {
namespace {

using Server = LoopbackHttpServer;

QJsonObject jsonObject(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// Opens the AI Usage list, then the service's row, as the user does.
bool openServicePage(SettingsHarness& h, const QString& service, const QString& view)
{
    ServicePageProbe page(h);
    if (!h.showPage(QStringLiteral("aiUsage")) || !page.waitForView(QStringLiteral("AIUsageSettingsPage"))) {
        return false;
    }
    QQuickItem* row = h.find(QStringLiteral("aiService-") + service);
    if (row == nullptr) {
        return false;
    }
    h.click(row);
    return page.waitForView(view);
}

class AIUsageFixtureHome : public ::testing::Test {
protected:
    QTemporaryDir defaults;
    FixtureHome home;
};

TEST_F(AIUsageFixtureHome, ClaudeConnectInstallsTheHookWhoseReportThePageShowsAndDisconnectRestoresTheSettings)
{
    const QByteArray settings = R"({"model":"opus","statusLine":{"type":"command","command":"printf 'my own line'"}})";
    home.write(".claude/settings.json", settings);

    SettingsHarness h(defaults.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ClaudeUsageController claude(FolderBookmarkStore(h.store(), FolderBookmarkStore::kClaudeKey),
                                 SystemClock::shared());
    AIUsageControllers controllers;
    controllers.claude = &claude;
    h.presenter().aiUsagePresenter()->attach(controllers);
    ServicePageProbe page(h);

    ASSERT_TRUE(openServicePage(h, "claude", "ClaudeServiceView"));
    ASSERT_TRUE(page.waitForStatus("Not connected"));
    ASSERT_TRUE(page.press("connect"));
    ASSERT_TRUE(page.waitForStatus("Connected, waiting for Claude Code")) << page.text("serviceStatusText").toStdString();
    EXPECT_EQ(page.text("serviceHint"), "Use Claude Code once (any message) and the usage appears here.");
    EXPECT_EQ(page.actions(), QStringList {"disconnect"});
    EXPECT_EQ(page.text("serviceMessage"), QString());
    EXPECT_EQ(h.storedDefaults().value(FolderBookmarkStore::kClaudeKey).toByteArray(),
              home.path(".claude").toUtf8());

    // The settings now run the hook; the user's own settings stay beside it.
    const QJsonObject installed = jsonObject(home.read(".claude/settings.json"));
    EXPECT_EQ(installed.value("model").toString(), "opus");
    const QString command = installed.value("statusLine").toObject().value("command").toString();
    EXPECT_EQ(command, ClaudeCodeSetup::hookCommand());

    // Claude Code runs the status-line command through a shell with its session as JSON on standard
    // input; HOME is the fixture home, so "~" leads there.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray session = R"({"session_id":"s-1","model":{"id":"x"},"rate_limits":{"five_hour":{"used_percentage":42,"resets_at":)"
        + QByteArray::number(now + 3600) + R"(},"seven_day":{"used_percentage":7,"resets_at":)"
        + QByteArray::number(now + 3 * 86400) + "}}}\n";
    QProcess hook;
    hook.setWorkingDirectory(home.path());
    hook.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(hook.waitForStarted());
    hook.write(session);
    hook.closeWriteChannel();
    ASSERT_TRUE(hook.waitForFinished(10000));
    EXPECT_EQ(hook.exitCode(), 0);
    EXPECT_EQ(hook.readAllStandardOutput(), "my own line");

    // Showing the page again reads the report.
    h.click(h.find("breadcrumbBack"));
    ASSERT_TRUE(page.waitForView("AIUsageSettingsPage"));
    h.click(h.find("aiService-claude"));
    ASSERT_TRUE(page.waitForStatus("5-hour limit: 42% used")) << page.text("serviceStatusText").toStdString();
    EXPECT_EQ(page.text("serviceHint"), QString());
    EXPECT_TRUE(page.shows("ringWindowPicker"));

    ASSERT_TRUE(page.press("disconnect"));
    ASSERT_TRUE(page.waitForStatus("Not connected"));
    EXPECT_EQ(page.actions(), QStringList {"connect"});
    EXPECT_EQ(jsonObject(home.read(".claude/settings.json")), jsonObject(settings));
    for (const char* file : {ClaudeCodeSetup::kScriptFile, ClaudeCodeSetup::kOriginalCommandFile, ClaudeCodeSetup::kBackupFile}) {
        EXPECT_FALSE(QFileInfo::exists(home.path(".claude/" + QString::fromLatin1(file)))) << file;
    }
    EXPECT_EQ(h.storedDefaults().value(FolderBookmarkStore::kClaudeKey).toByteArray(), QByteArray());
}

// Codex and Cursor: the sign-in the tool keeps in the home, the usage service on loopback.
TEST_F(AIUsageFixtureHome, CodexAndCursorReadTheirSignInsFromTheHomeAndTheirUsageFromTheService)
{
    const QString cursorToken = jwt(R"({"sub":"auth0|user_FIXTURE"})");
    struct Case {
        const char* what;
        const char* service;
        const char* view;
        std::function<void()> signIn; // writes the tool's sign-in into the home
        QByteArray answer;
        const char* status;
        QString folder;
        QByteArray request;   // the request's target; empty when none may be sent
        QPair<QByteArray, QByteArray> header; // a header field that carries the home's sign-in
        const char* hint;
    };
    const Case cases[] = {
        {"Codex signed in with ChatGPT", "codex", "CodexServiceView",
         [&] { home.write(".codex/auth.json", R"({"tokens":{"access_token":"CODEX-ACCESS-TOKEN","account_id":"acct-1"}})"); },
         R"({"plan_type":"plus","rate_limit":{"primary_window":{"used_percent":42,"limit_window_seconds":18000},"secondary_window":{"used_percent":3,"limit_window_seconds":604800}}})",
         "5-hour limit: 42% used (Plus)", home.path(".codex"), "/backend-api/wham/usage",
         {"Authorization", "Bearer CODEX-ACCESS-TOKEN"}, ""},
        {"Codex signed out", "codex", "CodexServiceView", [&] { home.write(".codex/config.toml", "model = \"x\"\n"); },
         {}, "Sign in to Codex first", home.path(".codex"), {}, {},
         "Run codex in a terminal and sign in with ChatGPT, then come back here."},
        {"Cursor signed in", "cursor", "CursorServiceView",
         [&] { writeStateDatabase(home.path(".config/Cursor/User/globalStorage"), QVariant(cursorToken)); },
         R"({"gpt-4":{"numRequests":120,"maxRequestUsage":500},"startOfMonth":"2026-12-01T00:00:00.000Z"})",
         "120 of 500 requests this month", home.path(".config/Cursor/User/globalStorage"), "/api/usage?user=user_FIXTURE",
         {"Cookie", "WorkosCursorSessionToken=user_FIXTURE%3A%3A" + cursorToken.toUtf8()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home.path(".codex")).removeRecursively();
        QDir(home.path(".config/Cursor")).removeRecursively();
        c.signIn();
        Server server;
        server.setHandler([&](const Server::Request&) { return Server::Response::json(c.answer); });
        QTemporaryDir folder;
        SettingsHarness h(folder.path());
        ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
        CodexUsageController codex(FolderBookmarkStore(h.store(), FolderBookmarkStore::kCodexKey),
                                   std::make_shared<NetworkCodexUsageFetcher>(server.origin()), SystemClock::shared());
        CursorUsageController cursor(FolderBookmarkStore(h.store(), FolderBookmarkStore::kCursorKey),
                                     std::make_shared<NetworkCursorUsageFetcher>(server.origin()), SystemClock::shared());
        AIUsageControllers controllers;
        controllers.codex = &codex;
        controllers.cursor = &cursor;
        h.presenter().aiUsagePresenter()->attach(controllers);
        ServicePageProbe page(h);

        ASSERT_TRUE(openServicePage(h, c.service, c.view));
        ASSERT_TRUE(page.waitForStatus("Not connected"));
        ASSERT_TRUE(page.press("connect"));
        ASSERT_TRUE(page.waitForStatus(c.status)) << page.text("serviceStatusText").toStdString();
        EXPECT_EQ(page.actions(), QStringList {"disconnect"});
        EXPECT_EQ(page.text("serviceMessage"), QString());
        EXPECT_EQ(page.text("serviceHint"), QString::fromUtf8(c.hint));
        const QString key = QString::fromLatin1(QLatin1String(c.service) == QLatin1String("codex")
                                                    ? FolderBookmarkStore::kCodexKey
                                                    : FolderBookmarkStore::kCursorKey);
        EXPECT_EQ(h.storedDefaults().value(key).toByteArray(), c.folder.toUtf8());
        if (c.request.isEmpty()) {
            EXPECT_EQ(server.requestCount(), 0);
        } else {
            ASSERT_GE(server.requestCount(), 1);
            const Server::Request& request = server.requests().last();
            EXPECT_EQ(request.target, c.request);
            EXPECT_EQ(request.header(c.header.first), c.header.second);
        }

        ASSERT_TRUE(page.press("disconnect"));
        ASSERT_TRUE(page.waitForStatus("Not connected"));
        EXPECT_EQ(page.actions(), QStringList {"connect"});
        EXPECT_EQ(page.text("serviceHint"), QString());
        EXPECT_EQ(h.storedDefaults().value(key).toByteArray(), QByteArray());
    }
}

} // namespace
} // namespace brenlux::test
