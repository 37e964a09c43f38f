#include "ai_usage/CLISignIn.h"

#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

TEST(CLISignIn, ToolsAndTheirMethods)
{
    const auto grok = CLISignIn::forService(AIService::grok);
    ASSERT_TRUE(grok);
    EXPECT_EQ(grok->name, QStringLiteral("Grok"));
    EXPECT_EQ(grok->method, CLISignIn::Method::tool(QStringLiteral("grok"), {QStringLiteral("login")}, false));
    const auto kimi = CLISignIn::forService(AIService::kimi);
    ASSERT_TRUE(kimi);
    EXPECT_EQ(kimi->method, CLISignIn::Method::tool(QStringLiteral("kimi"), {QStringLiteral("login")}, true));
    const auto gemini = CLISignIn::forService(AIService::gemini);
    ASSERT_TRUE(gemini);
    EXPECT_EQ(gemini->method, CLISignIn::Method::google());
    for (const auto& signIn : {*grok, *kimi, *gemini}) {
        EXPECT_EQ(signIn.installPage.scheme(), QStringLiteral("https"));
    }
    for (AIService other : {AIService::claude, AIService::codex, AIService::cursor, AIService::other}) {
        EXPECT_FALSE(CLISignIn::forService(other));
    }
    EXPECT_NE(CLISignIn::Method::tool(QStringLiteral("a"), {QStringLiteral("x")}, false),
              CLISignIn::Method::tool(QStringLiteral("a"), {QStringLiteral("x"), QStringLiteral("y")}, false));
}

TEST(CLISignIn, CommandTextQuotesEveryWord)
{
    EXPECT_EQ(loginShellCommandText(QStringLiteral("kimi"), {QStringLiteral("login")}),
              QStringLiteral("exec 'kimi' 'login'"));
    EXPECT_EQ(loginShellCommandText(QStringLiteral("it's"), {QStringLiteral("$(rm -rf x)"), QStringLiteral("a'b")}),
              QStringLiteral("exec 'it'\\''s' '$(rm -rf x)' 'a'\\''b'"));
}

TEST(CLISignIn, LoginShellChoice)
{
    EXPECT_EQ(chooseLoginShell(QStringLiteral("/bin/sh")), QStringLiteral("/bin/sh"));
    const QString fallback = chooseLoginShell(QString());
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/bash")) || fallback == QStringLiteral("/bin/sh")) << fallback.toStdString();
    EXPECT_EQ(chooseLoginShell(QStringLiteral("/usr/bin/fish")), fallback);
    EXPECT_EQ(chooseLoginShell(QStringLiteral("/usr/sbin/nologin")), fallback);
    EXPECT_EQ(chooseLoginShell(QStringLiteral("bash")), fallback);
    EXPECT_EQ(chooseLoginShell(QStringLiteral("/nowhere/zsh")), fallback);
    EXPECT_FALSE(userLoginShell().isEmpty());
}

TEST(CLISignIn, PrintedLinks)
{
    const struct {
        const char* line;
        const char* link; // empty: none
    } cases[] = {
        {"Open https://auth.example/device?code=A1. now", "https://auth.example/device?code=A1"},
        {"(see https://auth.example/x), then", "https://auth.example/x"},
        {"link: \"https://auth.example/q\"", "https://auth.example/q"},
        {"<https://auth.example/a>", "https://auth.example/a"},
        {"\x1b[4mhttps://auth.example/c\x1b[0m", "https://auth.example/c"},
        {"first https://one.example/ then https://two.example/", "https://one.example/"},
        {"plain http://auth.example/ only", ""},
        {"nothing here", ""},
        {"https://", ""},
        {"https://:::/", ""},
    };
    for (const auto& c : cases) {
        const auto url = printedSignInLink(QString::fromUtf8(c.line));
        if (*c.link == 0) {
            EXPECT_FALSE(url) << c.line;
        } else {
            ASSERT_TRUE(url) << c.line;
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.link)) << c.line;
        }
    }

    QList<QUrl> opened;
    PrintedLinkOpener kimi(true, [&](const QUrl& url) { opened.append(url); });
    kimi.lineArrived(QStringLiteral("Waiting for https://"));
    kimi.lineArrived(QStringLiteral("Open https://a.example/1"));
    kimi.lineArrived(QStringLiteral("Open https://b.example/2"));
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://a.example/1"))});
    PrintedLinkOpener grok(false, [&](const QUrl& url) { opened.append(url); });
    grok.lineArrived(QStringLiteral("Open https://c.example/3"));
    EXPECT_EQ(opened.size(), 1);
}

TEST(CLISignIn, Utf8SplitBetweenChunksIsKept)
{
    Utf8ChunkDecoder decoder;
    const QByteArray text = QStringLiteral("caf\u00e9 \u20ac \U0001F600").toUtf8();
    QString joined;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const auto piece = decoder.decode(text.mid(i, 1))) {
            joined += *piece;
        }
    }
    EXPECT_EQ(joined, QStringLiteral("caf\u00e9 \u20ac \U0001F600"));

    Utf8ChunkDecoder bad;
    EXPECT_FALSE(bad.decode(QByteArray("\xff\xfe bad")));
    EXPECT_EQ(bad.decode(QByteArray("good")), QStringLiteral("good"));
}

// Fake tools in a temporary folder on PATH, run through a fake login shell that checks its
// "-l -c" arguments and runs the command text with sh (a real login shell would reset PATH).
struct RunnerFixture : ::testing::Test {
    QTemporaryDir bin;
    QByteArray savedPath = qgetenv("PATH");
    QString shell;

    void SetUp() override
    {
        shell = script(QStringLiteral("fake-login-shell"),
                       "[ \"$1\" = -l ] && [ \"$2\" = -c ] || exit 99\nexec /bin/sh -c \"$3\"\n");
        qputenv("PATH", bin.path().toUtf8() + ":" + savedPath);
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = bin.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    struct Outcome {
        QStringList lines;
        std::optional<int> status;
        bool exitDuringRun = false;
    };

    Outcome run(const QString& program, const QStringList& arguments,
                std::chrono::milliseconds timeout = std::chrono::seconds(20), const QString& shellPath = QString())
    {
        LoginShellProcessRunner runner(timeout, shellPath.isEmpty() ? shell : shellPath);
        auto outcome = std::make_shared<Outcome>();
        bool running = true;
        auto stop = runner.run(
            program, arguments, [outcome](const QString& line) { outcome->lines.append(line); },
            [outcome, &running](int status) {
                outcome->exitDuringRun = running;
                outcome->status = status;
            });
        running = false;
        EXPECT_TRUE(brenlux::test::waitUntil([&] { return outcome->status.has_value(); }, 15000));
        stop(); // after the exit: does nothing
        return *outcome;
    }
};

TEST_F(RunnerFixture, LinesArriveInOrderAndArgumentsUnchanged)
{
    script(QStringLiteral("tool"), "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                                   "printf 'color=%s\\n' \"$NO_COLOR\"\n"
                                   "printf 'one\\r\\ntwo\\n'\n"
                                   "sleep 0.2\n"
                                   "printf 'tail'\n");
    const Outcome outcome = run(QStringLiteral("tool"), {QStringLiteral("it's"), QStringLiteral("a b"),
                                                         QStringLiteral("$(touch pwned)")});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(outcome.exitDuringRun);
    const QStringList expected {QStringLiteral("[it's]"), QStringLiteral("[a b]"), QStringLiteral("[$(touch pwned)]"),
                                QStringLiteral("color=1"), QStringLiteral("one\r"), QStringLiteral("two")};
    EXPECT_EQ(outcome.lines.mid(0, expected.size()), expected);
    EXPECT_FALSE(outcome.lines.contains(QStringLiteral("tail")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
}

TEST_F(RunnerFixture, ALinkPrintedInPiecesIsOfferedWhole)
{
    // The link and a UTF-8 character are both split between two writes.
    script(QStringLiteral("kimi"), "printf 'Caf\\303'; sleep 0.2; printf '\\251: open https://auth.exa'; sleep 0.2\n"
                                   "printf 'mple/device?code=XY-1 to continue: '; sleep 0.2; printf '\\n'\n");
    QList<QUrl> opened;
    PrintedLinkOpener opener(true, [&](const QUrl& url) { opened.append(url); });
    LoginShellProcessRunner runner(std::chrono::seconds(20), shell);
    std::optional<int> status;
    QStringList lines;
    runner.run(
        QStringLiteral("kimi"), {QStringLiteral("login")},
        [&](const QString& line) {
            lines.append(line);
            opener.lineArrived(line);
        },
        [&](int code) { status = code; });
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return status.has_value(); }, 15000));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://auth.example/device?code=XY-1"))});
    // The unfinished line was offered before its line feed came, and again whole.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), QStringLiteral("Caf\u00e9: open https://auth.example/device?code=XY-1 to continue: "));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("https://auth.exa")) && !line.contains(QStringLiteral("example")))
            << "a cut link was offered: " << line.toStdString();
    }
}

TEST_F(RunnerFixture, APromptEndingInALinkIsOfferedAfterAPause)
{
    script(QStringLiteral("kimi"), "printf 'Open https://auth.example/p'; sleep 4\n");
    QList<QUrl> opened;
    PrintedLinkOpener opener(true, [&](const QUrl& url) { opened.append(url); });
    LoginShellProcessRunner runner(std::chrono::seconds(20), shell);
    std::optional<int> status;
    auto stop = runner.run(
        QStringLiteral("kimi"), {}, [&](const QString& line) { opener.lineArrived(line); },
        [&](int code) { status = code; });
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return !opened.isEmpty(); }, 3500));
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://auth.example/p"))});
    EXPECT_FALSE(status);
    stop();
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return status.has_value(); }, 5000));
    EXPECT_NE(*status, 0);
    EXPECT_NE(*status, 127);
}

TEST_F(RunnerFixture, FailuresMissingToolsAndTimeLimits)
{
    script(QStringLiteral("fails"), "echo nope; exit 3\n");
    EXPECT_EQ(run(QStringLiteral("fails"), {}).status, 3);

    const Outcome missing = run(QStringLiteral("no-such-tool-here"), {});
    EXPECT_EQ(missing.status, 127);

    const Outcome noShell = run(QStringLiteral("fails"), {}, std::chrono::seconds(5), bin.filePath(QStringLiteral("gone")));
    EXPECT_EQ(noShell.status, 127);
    EXPECT_FALSE(noShell.exitDuringRun);

    script(QStringLiteral("hangs"), "echo waiting; exec sleep 30\n");
    QElapsedTimer timer;
    timer.start();
    // Long enough for the shell to start and print on a loaded or sanitizer-slowed machine.
    const Outcome hung = run(QStringLiteral("hangs"), {}, std::chrono::milliseconds(1000 * brenlux::test::timeScale()));
    ASSERT_TRUE(hung.status);
    EXPECT_NE(*hung.status, 0);
    EXPECT_NE(*hung.status, 127);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(hung.lines, QStringList {QStringLiteral("waiting")});

    // A tool that ignores the request to end is killed after the grace time.
    script(QStringLiteral("stubborn"), "trap '' TERM\necho up\nwhile :; do sleep 0.1; done\n");
    const Outcome stubborn = run(QStringLiteral("stubborn"), {}, std::chrono::milliseconds(300));
    ASSERT_TRUE(stubborn.status);
    EXPECT_NE(*stubborn.status, 0);
}

// A tool installed with a node version manager lies outside the search path a non-interactive
// login shell sets up; it is found in the user's tool folders and run from there, with its
// folder (where its interpreter lies) first on the search path. One the shell finds wins.
TEST_F(RunnerFixture, AToolMissingFromTheShellsPathRunsFromTheUsersToolFolders)
{
    const QString nvm = brenlux::test::privateHome() + QStringLiteral("/.nvm");
    const QString folder = nvm + QStringLiteral("/versions/node/v20.1.0/bin");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto cleanUp = qScopeGuard([nvm] { QDir(nvm).removeRecursively(); });
    const auto place = [&](const QString& path, const QByteArray& body) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    place(folder + QStringLiteral("/nvm-only-tool"), "exec interpreter-beside \"$@\"\n");
    place(folder + QStringLiteral("/interpreter-beside"), "printf 'ran %s\\n' \"$@\"\n");
    place(folder + QStringLiteral("/kimi"), "echo 'from the tool folder'\n");

    const Outcome found = run(QStringLiteral("nvm-only-tool"), {QStringLiteral("it's")});
    EXPECT_EQ(found.status, 0) << found.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(found.lines, QStringList {QStringLiteral("ran it's")});

    script(QStringLiteral("kimi"), "echo 'from the path'\n");
    EXPECT_EQ(run(QStringLiteral("kimi"), {}).lines, QStringList {QStringLiteral("from the path")});
}

TEST_F(RunnerFixture, NoOutputLineReachesTheLog)
{
    brenlux::test::LogCapture log;
    script(QStringLiteral("kimi"), "echo 'token=SECRET-OUTPUT https://auth.example/SECRET-LINK'\n");
    const Outcome outcome = run(QStringLiteral("kimi"), {QStringLiteral("login")});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(log.contains(QStringLiteral("SECRET")));
}

} // namespace
