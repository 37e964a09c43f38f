#include "ai_usage/ClaudeCodeSetup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

using namespace brenlux;
namespace Setup = brenlux::ClaudeCodeSetup;

namespace {

constexpr QFileDevice::Permissions kGroupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

class ClaudeCodeSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral(".claude"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString path(const char* name) const { return folder + QLatin1Char('/') + QLatin1StringView(name); }
    bool has(const char* name) const { return QFileInfo::exists(path(name)); }

    void write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const char* name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QJsonObject settings() const { return QJsonDocument::fromJson(read(Setup::kSettingsFile)).object(); }
    QString statusCommand() const
    {
        return settings().value(QLatin1StringView("statusLine")).toObject().value(QLatin1StringView("command")).toString();
    }
    // Every file of the folder with its bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(folder + QLatin1Char('/') + name);
            file.open(QIODevice::ReadOnly);
            files.insert(name, file.readAll());
        }
        return files;
    }

    // Runs the installed script as Claude Code would, with `input` on standard input.
    QByteArray runHook(const QByteArray& input, int* exitCode = nullptr) const
    {
        QProcess process;
        process.setWorkingDirectory(root.path());
        process.start(QStringLiteral("sh"), {path(Setup::kScriptFile)});
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(10000));
        if (exitCode) {
            *exitCode = process.exitCode();
        }
        return process.readAllStandardOutput();
    }

    QTemporaryDir root;
    QString folder;
};

TEST_F(ClaudeCodeSetupTest, RefusesFoldersNotNamedDotClaude)
{
    for (const char* name : {"claude", ".Claude", ".claude2", ".claude.bak"}) {
        const QString other = root.filePath(QLatin1StringView(name));
        QDir().mkpath(other);
        EXPECT_EQ(Setup::install(other), Setup::Outcome::notClaudeFolder) << name;
        EXPECT_TRUE(QDir(other).isEmpty()) << name;
    }
}

TEST_F(ClaudeCodeSetupTest, UnreadableSettingsLeaveTheFolderUnchanged)
{
    for (const QByteArray& bytes : {QByteArray("[1,2]"), QByteArray("{not json"), QByteArray("\"text\"")}) {
        write(Setup::kSettingsFile, bytes);
        const auto before = snapshot();
        EXPECT_EQ(Setup::install(folder), Setup::Outcome::settingsUnreadable) << bytes.constData();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ClaudeCodeSetupTest, InstallsWithoutSettingsAndUninstallsToAnEmptyObject)
{
    write(Setup::kOriginalCommandFile, "stale command");
    EXPECT_EQ(Setup::install(folder), Setup::Outcome::installed);
    EXPECT_EQ(read(Setup::kScriptFile), Setup::scriptText());
    EXPECT_FALSE(has(Setup::kOriginalCommandFile));
    EXPECT_FALSE(has(Setup::kBackupFile));
    const QJsonObject expected {{QStringLiteral("statusLine"),
                                 QJsonObject {{QStringLiteral("type"), QStringLiteral("command")},
                                              {QStringLiteral("command"), Setup::hookCommand()}}}};
    EXPECT_EQ(settings(), expected);
    EXPECT_TRUE(Setup::runsHook(settings()));

    EXPECT_TRUE(Setup::uninstall(folder));
    EXPECT_EQ(settings(), QJsonObject());
    EXPECT_FALSE(has(Setup::kScriptFile));
}

TEST_F(ClaudeCodeSetupTest, KeepsAndRestoresTheUsersOwnCommand)
{
    const QByteArray original = R"({
  "model": "opus",
  "statusLine": { "type": "command", "command": "~/bin/my status", "padding": 2 },
  "url": "https://example.test/a"
}
)";
    write(Setup::kSettingsFile, original);
    QFile::setPermissions(path(Setup::kSettingsFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_EQ(Setup::install(folder), Setup::Outcome::installed);
    EXPECT_EQ(read(Setup::kOriginalCommandFile), "~/bin/my status");
    EXPECT_EQ(read(Setup::kBackupFile), original);
    EXPECT_EQ(statusCommand(), Setup::hookCommand());
    const QJsonObject statusLine = settings().value(QLatin1StringView("statusLine")).toObject();
    EXPECT_EQ(statusLine.value(QLatin1StringView("padding")).toInt(), 2);
    EXPECT_EQ(settings().value(QLatin1StringView("model")).toString(), QStringLiteral("opus"));
    EXPECT_TRUE(read(Setup::kSettingsFile).contains("https://example.test/a")); // slashes not escaped
    // The private settings stay private, and so does their backup.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(QFileInfo(path(Setup::kSettingsFile)).permissions() & kGroupAndOthers, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(path(Setup::kSettingsFile)).permissions() & ownerOnly, ownerOnly);
    EXPECT_EQ(QFileInfo(path(Setup::kBackupFile)).permissions() & kGroupAndOthers, QFileDevice::Permissions());
    // The former command may carry a token: only its owner reads it.
    EXPECT_EQ(QFileInfo(path(Setup::kOriginalCommandFile)).permissions() & kGroupAndOthers, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(path(Setup::kOriginalCommandFile)).permissions() & ownerOnly, ownerOnly);

    // A second install writes nothing.
    const auto installed = snapshot();
    EXPECT_EQ(Setup::install(folder), Setup::Outcome::alreadyInstalled);
    EXPECT_EQ(snapshot(), installed);

    EXPECT_TRUE(Setup::uninstall(folder));
    EXPECT_EQ(statusCommand(), QStringLiteral("~/bin/my status"));
    EXPECT_EQ(settings().value(QLatin1StringView("statusLine")).toObject().value(QLatin1StringView("padding")).toInt(), 2);
    EXPECT_EQ(settings(), QJsonDocument::fromJson(original).object());
    for (const char* name : {Setup::kScriptFile, Setup::kOriginalCommandFile, Setup::kBackupFile, Setup::kReportFile}) {
        EXPECT_FALSE(has(name)) << name;
    }
    EXPECT_EQ(QFileInfo(path(Setup::kSettingsFile)).permissions() & kGroupAndOthers, QFileDevice::Permissions());
}

TEST_F(ClaudeCodeSetupTest, ReinstallsADeletedScriptKeepingTheFirstBackup)
{
    write(Setup::kSettingsFile, R"({"statusLine":{"type":"command","command":"echo mine"}})");
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);
    const QByteArray backup = read(Setup::kBackupFile);
    QFile::remove(path(Setup::kScriptFile));
    EXPECT_EQ(Setup::install(folder), Setup::Outcome::installed);
    EXPECT_TRUE(has(Setup::kScriptFile));
    EXPECT_EQ(read(Setup::kOriginalCommandFile), "echo mine");
    EXPECT_EQ(read(Setup::kBackupFile), backup);
}

TEST_F(ClaudeCodeSetupTest, EmptyFormerCommandCountsAsNone)
{
    write(Setup::kSettingsFile, R"({"statusLine":{"type":"command","command":""}})");
    EXPECT_EQ(Setup::install(folder), Setup::Outcome::installed);
    EXPECT_FALSE(has(Setup::kOriginalCommandFile));
    EXPECT_TRUE(has(Setup::kBackupFile));
    EXPECT_TRUE(std::holds_alternative<Setup::NoCommand>(Setup::commandToRestore(folder)));
    EXPECT_TRUE(Setup::uninstall(folder));
    EXPECT_FALSE(settings().contains(QLatin1StringView("statusLine")));
}

TEST_F(ClaudeCodeSetupTest, CommandToRestoreFallsBackToTheBackup)
{
    const QByteArray hookSettings = QJsonDocument(QJsonObject {
        {QStringLiteral("statusLine"), QJsonObject {{QStringLiteral("command"), Setup::hookCommand()}}}}).toJson();
    write(Setup::kSettingsFile, hookSettings);
    write(Setup::kScriptFile, Setup::scriptText());

    // The former-command file holds the hook itself: the backup decides.
    write(Setup::kOriginalCommandFile, Setup::hookCommand().toUtf8());
    write(Setup::kBackupFile, R"({"statusLine":{"command":"from backup"}})");
    EXPECT_EQ(Setup::commandToRestore(folder), Setup::CommandToRestore(QStringLiteral("from backup")));

    // ... and without a backup there is nothing safe to put back.
    QFile::remove(path(Setup::kBackupFile));
    EXPECT_TRUE(std::holds_alternative<Setup::RestoreFailed>(Setup::commandToRestore(folder)));
    const auto before = snapshot();
    EXPECT_FALSE(Setup::uninstall(folder));
    EXPECT_EQ(snapshot(), before);

    // Neither file: the status line goes.
    QFile::remove(path(Setup::kOriginalCommandFile));
    EXPECT_TRUE(std::holds_alternative<Setup::NoCommand>(Setup::commandToRestore(folder)));
    EXPECT_TRUE(Setup::uninstall(folder));
    EXPECT_EQ(settings(), QJsonObject());
}

TEST_F(ClaudeCodeSetupTest, UninstallLeavesAStatusLineTheUserChanged)
{
    write(Setup::kSettingsFile, R"({"statusLine":{"command":"echo before"}})");
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);
    write(Setup::kSettingsFile, R"({"statusLine":{"command":"echo newer"}})");
    EXPECT_TRUE(Setup::uninstall(folder));
    EXPECT_EQ(read(Setup::kSettingsFile), R"({"statusLine":{"command":"echo newer"}})");
    EXPECT_FALSE(has(Setup::kScriptFile));
    EXPECT_FALSE(has(Setup::kBackupFile));
}

TEST_F(ClaudeCodeSetupTest, UninstallRefusesUnreadableSettings)
{
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);
    write(Setup::kSettingsFile, "{broken");
    EXPECT_FALSE(Setup::uninstall(folder));
    EXPECT_TRUE(has(Setup::kScriptFile));
}

TEST_F(ClaudeCodeSetupTest, SettingsBehindASymbolicLinkAreEditedInTheTarget)
{
    const QString real = root.filePath(QStringLiteral("dotfiles/claude-settings.json"));
    QDir().mkpath(QFileInfo(real).path());
    {
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"statusLine":{"command":"echo linked"}})");
    }
    ASSERT_TRUE(QFile::link(real, path(Setup::kSettingsFile)));
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);
    EXPECT_TRUE(QFileInfo(path(Setup::kSettingsFile)).isSymLink());
    EXPECT_EQ(statusCommand(), Setup::hookCommand());
    EXPECT_TRUE(Setup::uninstall(folder));
    EXPECT_TRUE(QFileInfo(path(Setup::kSettingsFile)).isSymLink());
    EXPECT_EQ(statusCommand(), QStringLiteral("echo linked"));
}

TEST_F(ClaudeCodeSetupTest, WriteFailureReportsWriteFailed)
{
    // A ".claude" folder inside a file: nothing can be written there, whoever runs the test.
    const QString blocker = root.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(Setup::install(blocker + QStringLiteral("/.claude")), Setup::Outcome::writeFailed);

    // A folder without write permission, which only root writes into anyway.
    if (::geteuid() != 0) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(Setup::install(folder), Setup::Outcome::writeFailed);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// The hook as Claude Code runs it: the report is valid JSON with the rate limits and the time,
// and the former command receives the input byte for byte.
TEST_F(ClaudeCodeSetupTest, HookWritesTheReportAndRunsTheFormerCommand)
{
    const QString received = root.filePath(QStringLiteral("received"));
    const QString command = QStringLiteral("cat > '%1'; printf 'my status'").arg(received);
    write(Setup::kSettingsFile, QJsonDocument(QJsonObject {
        {QStringLiteral("statusLine"), QJsonObject {{QStringLiteral("type"), QStringLiteral("command")},
                                                    {QStringLiteral("command"), command}}}}).toJson());
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);

    const struct {
        QByteArray input;
        QJsonObject limits;
    } cases[] = {
        {R"({"session_id":"a","rate_limits":{"five_hour":{"used_percentage":12.5,"resets_at":1767700000},"seven_day":null},"cwd":"/tmp/caf\u00e9"})"
         "\n\n",
         QJsonDocument::fromJson(R"({"five_hour":{"used_percentage":12.5,"resets_at":1767700000},"seven_day":null})").object()},
        {"{\n  \"rate_limits\" : {\n    \"seven_day\" : { \"used_percentage\" : 1e1, \"resets_at\" : 1767700000 }\n  }\n}",
         QJsonDocument::fromJson(R"({"seven_day":{"used_percentage":10,"resets_at":1767700000}})").object()},
        {R"({"model":{"id":"x"}})", QJsonObject()},
        {"not json at all", QJsonObject()},
        {R"({"rate_limits":5})", QJsonObject()},
        {R"({"rate_limits":{"a":1}} trailing)", QJsonObject()},
        {R"({"rate_limits":{"a":"\x"}})", QJsonObject()},
        {"", QJsonObject()},
        {R"({"x":"}{\"rate_limits\":{\"evil\":1}}","rate_limits":{"b":[true,false,null,"q\"\\"]}})",
         QJsonDocument::fromJson(R"({"b":[true,false,null,"q\"\\"]})").object()},
    };
    for (const auto& c : cases) {
        QFile::remove(received);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        EXPECT_EQ(runHook(c.input), "my status");
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        QJsonParseError error {};
        const QJsonDocument report = QJsonDocument::fromJson(read(Setup::kReportFile), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.input.constData() << read(Setup::kReportFile).constData();
        EXPECT_TRUE(read(Setup::kReportFile).endsWith("}\n"));
        EXPECT_EQ(report.object().keys(), (QStringList {QStringLiteral("rate_limits"), QStringLiteral("written_at")}));
        EXPECT_EQ(report.object().value(QLatin1StringView("rate_limits")).toObject(), c.limits) << c.input.constData();
        const qint64 writtenAt = report.object().value(QLatin1StringView("written_at")).toInteger();
        EXPECT_GE(writtenAt, before);
        EXPECT_LE(writtenAt, after);

        QFile got(received);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        EXPECT_EQ(got.readAll(), c.input);
    }
    EXPECT_FALSE(has("claude-rate-limits.json.tmp"));
}

TEST_F(ClaudeCodeSetupTest, SessionsWritingAtOnceLeaveOneWholeReport)
{
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);
    // Two sessions' status lines run at the same moment, again and again: each writes through a
    // temporary file of its own, so the report is always one session's whole line.
    const QByteArray big = R"({"rate_limits":{"five_hour":{"used_percentage":)" + QByteArray(4000, '1') + "}}}";
    for (int round = 0; round < 10; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QByteArray& input : {big, QByteArray(R"({"rate_limits":{"seven_day":{"used_percentage":2}}})")}) {
            auto process = std::make_unique<QProcess>();
            process->setWorkingDirectory(root.path());
            process->start(QStringLiteral("sh"), {path(Setup::kScriptFile)});
            ASSERT_TRUE(process->waitForStarted());
            process->write(input);
            process->closeWriteChannel();
            runs.push_back(std::move(process));
        }
        for (auto& process : runs) {
            ASSERT_TRUE(process->waitForFinished(10000));
        }
        QJsonParseError error {};
        QJsonDocument::fromJson(read(Setup::kReportFile), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << round;
    }
    const QStringList leftovers = QDir(folder).entryList({QStringLiteral("claude-rate-limits.json.tmp*")}, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();
}

TEST_F(ClaudeCodeSetupTest, HookWithoutAFormerCommandPrintsNothing)
{
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);
    int exitCode = -1;
    EXPECT_EQ(runHook(R"({"rate_limits":{}})", &exitCode), QByteArray());
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(has(Setup::kReportFile));

    // A folder path with spaces and quotes is no trouble for the script.
    const QString odd = root.filePath(QStringLiteral("it's a \"home\"/.claude"));
    QDir().mkpath(odd);
    ASSERT_EQ(Setup::install(odd), Setup::Outcome::installed);
    QProcess process;
    process.start(QStringLiteral("sh"), {odd + QStringLiteral("/brenlux-statusline.sh")});
    process.write(R"({"rate_limits":{"seven_day":{"used_percentage":3,"resets_at":1}}})");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    QFile report(odd + QStringLiteral("/claude-rate-limits.json"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(report.readAll()).isObject());
}

// The hook reads JSON with awk. Against Qt's reader, on inputs mutated from status-line input:
// the report is always valid JSON, and whenever Qt reads the input as an object, the report holds
// its "rate_limits" exactly (an empty object when that is no object or array).
TEST_F(ClaudeCodeSetupTest, HookReaderAgreesWithQtOnMutatedInput)
{
    ASSERT_EQ(Setup::install(folder), Setup::Outcome::installed);
    const QByteArray samples[] = {
        R"({"session_id":"abc","model":{"id":"m","display_name":"M"},"rate_limits":{"five_hour":{"used_percentage":12.5,"resets_at":1767700000},"seven_day":{"used_percentage":40,"resets_at":1768000000}},"cost":{"total":0.25}})",
        "{\n  \"rate_limits\": {\n    \"five_hour\": null,\n    \"seven_day\": {\"used_percentage\": 1e2, \"resets_at\": -0.5E-3}\n  },\n  \"list\": [1, [2, {\"x\": \"y\\\\\\\"z\"}], true, false]\n}\n",
    };
    // No raw tab or line feed: Qt's reader takes them inside strings, where JSON forbids them.
    const QByteArray alphabet = "{}[]\",:\\ 0123456789eE.-+tfnulr_ax";
    QRandomGenerator random(20260105);
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        QByteArray input = samples[round % 2];
        const int mutations = round < 2 ? 0 : 1 + int(random.bounded(3));
        for (int m = 0; m < mutations && !input.isEmpty(); ++m) {
            const int at = int(random.bounded(int(input.size())));
            const char c = alphabet[int(random.bounded(int(alphabet.size())))];
            switch (random.bounded(4)) {
            case 0:
                input[at] = c;
                break;
            case 1:
                input.insert(at, c);
                break;
            case 2:
                input.remove(at, 1);
                break;
            default:
                input.truncate(at);
                break;
            }
        }
        runHook(input);
        QJsonParseError error {};
        const QJsonDocument report = QJsonDocument::fromJson(read(Setup::kReportFile), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << input.constData();
        const QJsonValue limits = report.object().value(QLatin1StringView("rate_limits"));
        ASSERT_TRUE(limits.isObject() || limits.isArray()) << input.constData();

        const QJsonDocument parsed = QJsonDocument::fromJson(input, &error);
        if (error.error == QJsonParseError::NoError && parsed.isObject()) {
            const QJsonValue expected = parsed.object().value(QLatin1StringView("rate_limits"));
            const QJsonValue wanted = expected.isObject() || expected.isArray() ? expected : QJsonValue(QJsonObject());
            EXPECT_EQ(limits, wanted) << input.constData();
            ++compared;
        }
    }
    EXPECT_GE(compared, 4);
}

} // namespace
