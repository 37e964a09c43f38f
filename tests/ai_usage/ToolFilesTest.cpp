// Every AI tool's file replaced by something that is not a regular file, or by one far too large:
// each reader gives up at once without reading it. A pipe without a writer would block an open()
// that waits for one forever; a watchdog finds such a reader and frees it by opening the pipe's
// other end, so the test fails instead of hanging.
#include "ai_usage/CLIUsage.h"
#include "ai_usage/ClaudeCodeSetup.h"
#include "ai_usage/ClaudeUsage.h"
#include "ai_usage/CodexUsage.h"
#include "ai_usage/CursorUsage.h"
#include "ai_usage/UsageFolders.h"
#include "core/Clock.h"
#include "fakes/InMemoryPreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace brenlux;

// What a reader made of the file at its path.
enum class Outcome { read, missing, refused };

const char* name(Outcome outcome)
{
    switch (outcome) {
    case Outcome::read:
        return "read";
    case Outcome::missing:
        return "missing";
    case Outcome::refused:
        return "refused";
    }
    return "?";
}

Outcome cliOutcome(const QString& path)
{
    return LocalCLIFiles().data(path) ? Outcome::read : Outcome::refused;
}

struct Tool {
    const char* name;
    QString folder;   // under the home
    QString file;     // in the folder
    qint64 maxBytes;  // the reader's limit
    // Reads the tool's file in `folder` with the reader the app uses.
    std::function<Outcome(const QString& folder)> read;
    bool tellsMissingApart;
};

Outcome claudeOutcome(const QString& folder)
{
    test::InMemoryPreferenceStore preferences;
    FolderBookmarkStore bookmarks(preferences, QLatin1StringView(FolderBookmarkStore::kClaudeKey));
    bookmarks.save(makeFolderBookmark(folder));
    const ManualClock clock(QDateTime::currentDateTimeUtc());
    ClaudeUsageController controller(bookmarks, clock);
    switch (controller.reading().kind) {
    case ClaudeUsageReading::Kind::unreadable:
        return Outcome::refused;
    case ClaudeUsageReading::Kind::waitingForReport:
        return Outcome::missing;
    default:
        return Outcome::read;
    }
}

Outcome codexOutcome(const QString& folder)
{
    test::InMemoryPreferenceStore preferences;
    FolderBookmarkStore bookmarks(preferences, QLatin1StringView(FolderBookmarkStore::kCodexKey));
    bookmarks.save(makeFolderBookmark(folder));
    const ManualClock clock(QDateTime::currentDateTimeUtc());
    // Never asked: no file here signs anyone in.
    auto fetcher = std::make_shared<NetworkCodexUsageFetcher>(QUrl(QStringLiteral("http://127.0.0.1:1")));
    CodexUsageController controller(bookmarks, fetcher, clock);
    switch (controller.reading().kind) {
    case CodexUsageReading::Kind::folderUnavailable:
        return Outcome::refused;
    case CodexUsageReading::Kind::notSignedIn:
        return Outcome::missing;
    default:
        return Outcome::read;
    }
}

Outcome cursorOutcome(const QString& folder)
{
    const CursorTokenRead read = readCursorAccessToken(folder);
    if (std::holds_alternative<CursorDatabaseError>(read)) {
        return Outcome::refused;
    }
    return std::holds_alternative<std::monostate>(read) ? Outcome::missing : Outcome::read;
}

std::vector<Tool> tools()
{
    return {
        {"Claude", QStringLiteral(".claude"), QString::fromLatin1(ClaudeCodeSetup::kReportFile),
         ClaudeUsageController::kMaxReportBytes, claudeOutcome, true},
        {"Codex", QStringLiteral(".codex"), QStringLiteral("auth.json"), CodexUsageController::kMaxAuthFileBytes,
         codexOutcome, true},
        {"Cursor", QStringLiteral(".config/Cursor/User/globalStorage"), QStringLiteral("state.vscdb"),
         kMaxCursorDatabaseBytes, cursorOutcome, true},
        {"Gemini", QStringLiteral(".gemini"), QStringLiteral("oauth_creds.json"), LocalCLIFiles::kMaxFileBytes,
         [](const QString& folder) { return cliOutcome(folder + QStringLiteral("/oauth_creds.json")); }, false},
        {"Grok", QStringLiteral(".grok"), QStringLiteral("auth.json"), LocalCLIFiles::kMaxFileBytes,
         [](const QString& folder) { return cliOutcome(folder + QStringLiteral("/auth.json")); }, false},
        {"Kimi", QStringLiteral(".kimi-code/credentials"), QStringLiteral("kimi-code.json"), LocalCLIFiles::kMaxFileBytes,
         [](const QString& folder) { return cliOutcome(folder + QStringLiteral("/kimi-code.json")); }, false},
    };
}

struct Kind {
    const char* name;
    // Puts the thing at `path`; the reader's limit is given for the oversize file.
    std::function<bool(const QString& path, qint64 maxBytes)> make;
    Outcome expected;
};

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

std::vector<Kind> kinds()
{
    return {
        {"a pipe", [](const QString& path, qint64) { return ::mkfifo(encoded(path).constData(), 0600) == 0; },
         Outcome::refused},
        {"a folder", [](const QString& path, qint64) { return QDir().mkdir(path); }, Outcome::refused},
        {"a link loop",
         [](const QString& path, qint64) {
             return ::symlink(encoded(path + QStringLiteral(".other")).constData(), encoded(path).constData()) == 0
                 && ::symlink(encoded(path).constData(), encoded(path + QStringLiteral(".other")).constData()) == 0;
         },
         Outcome::refused},
        {"a dangling link",
         [](const QString& path, qint64) {
             return ::symlink(encoded(path + QStringLiteral(".gone")).constData(), encoded(path).constData()) == 0;
         },
         Outcome::missing},
        {"a file over the limit (sparse)",
         [](const QString& path, qint64 maxBytes) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(maxBytes + 1);
         },
         Outcome::refused},
    };
}

TEST(ToolFiles, WhatIsNotASmallRegularFileIsRefusedWithoutWaiting)
{
    for (const Tool& tool : tools()) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(tool.name) + ", " + kind.name);
            QTemporaryDir home;
            const QString folder = home.filePath(tool.folder);
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + QLatin1Char('/') + tool.file;
            ASSERT_TRUE(kind.make(path, tool.maxBytes));

            auto reading = std::async(std::launch::async, tool.read, folder);
            // The watchdog: a reader still waiting after this long waits for a writer that never comes.
            if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
                ADD_FAILURE() << "the reader is still waiting on the file";
                const int writer = ::open(encoded(path).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    ::close(writer);
                }
            }
            const Outcome outcome = reading.get();
            const Outcome expected = tool.tellsMissingApart ? kind.expected : Outcome::refused;
            EXPECT_EQ(outcome, expected) << name(outcome) << " where " << name(expected) << " was expected";
        }
    }
}

} // namespace
