#include "ai_usage/ClaudeUsage.h"

#include "core/Clock.h"
#include "fakes/InMemoryPreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using Kind = ClaudeUsageReading::Kind;
using WindowKind = ClaudeRateLimitWindow::Kind;

namespace {

const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
const qint64 kNowSeconds = kNow.toSecsSinceEpoch();

QByteArray report(const QByteArray& fiveHour, const QByteArray& sevenDay, const QByteArray& writtenAt = "1767600000")
{
    QByteArray limits = "{";
    if (!fiveHour.isEmpty()) {
        limits += "\"five_hour\":" + fiveHour;
    }
    if (!sevenDay.isEmpty()) {
        limits += QByteArray(fiveHour.isEmpty() ? "" : ",") + "\"seven_day\":" + sevenDay;
    }
    limits += "}";
    return "{\"rate_limits\":" + limits + ",\"written_at\":" + writtenAt + "}";
}

QByteArray window(const QByteArray& used, qint64 resetsAt)
{
    return "{\"used_percentage\":" + used + ",\"resets_at\":" + QByteArray::number(resetsAt) + "}";
}

TEST(ClaudeUsageReading, ParsesReportsTable)
{
    const qint64 later = kNowSeconds + 3600;
    const auto reported = [](double used, qint64 at) {
        return ClaudeRateLimitWindow::reported(used, QDateTime::fromSecsSinceEpoch(at, Qt::UTC));
    };
    const auto of = ClaudeRateLimitWindow::of;
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1767600000, Qt::UTC);
    const struct {
        QByteArray bytes;
        ClaudeUsageReading expected;
    } cases[] = {
        {report("null", window("40", later)),
         ClaudeUsageReading::reported(of(WindowKind::notReported), reported(40, later), written)},
        {report(window("100", later), ""),
         ClaudeUsageReading::reported(reported(100, later), of(WindowKind::notReported), written)},
        {report(window("0", later), window("12.5", later)),
         ClaudeUsageReading::reported(reported(0, later), reported(12.5, later), written)},
        {report(window("50", kNowSeconds), window("5", kNowSeconds - 1)),
         ClaudeUsageReading::reported(of(WindowKind::resetSinceReport), of(WindowKind::resetSinceReport), written)},
        {report("", "", "1767600000.5"),
         ClaudeUsageReading::reported(of(WindowKind::notReported), of(WindowKind::notReported), written.addMSecs(500))},
        {report(window("100.5", later), ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report(window("-1", later), ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report(window("true", later), ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report(window("\"50\"", later), ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report("{\"used_percentage\":5}", ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report("{\"used_percentage\":5,\"resets_at\":\"1767600000\"}", ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report("5", ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report("[]", ""), ClaudeUsageReading::of(Kind::invalidReport)},
        {report(window("5", later), window("5", later), "\"1767600000\""), ClaudeUsageReading::of(Kind::invalidReport)},
        {"{\"rate_limits\":{}}", ClaudeUsageReading::of(Kind::invalidReport)},
        {"{\"rate_limits\":[],\"written_at\":1}", ClaudeUsageReading::of(Kind::invalidReport)},
        {"{\"written_at\":1}", ClaudeUsageReading::of(Kind::invalidReport)},
        {"[1,2]", ClaudeUsageReading::of(Kind::invalidReport)},
        {"{\"rate_limits\":", ClaudeUsageReading::of(Kind::invalidReport)},
        {"", ClaudeUsageReading::of(Kind::invalidReport)},
        {report(window("5", later), "", "1e300"), ClaudeUsageReading::of(Kind::invalidReport)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClaudeUsageReading::parse(c.bytes, kNow), c.expected) << c.bytes.constData();
    }
}

// The Claude Code page's status line: the 5-hour limit while it holds, else where the connection stands.
TEST(ClaudeUsageReading, ConnectionStatusTexts)
{
    const QDateTime later = kNow.addSecs(3600);
    const auto five = [&](ClaudeRateLimitWindow window) {
        return ClaudeUsageReading::reported(window, ClaudeRateLimitWindow::reported(10, later), kNow);
    };
    using Kind = ClaudeUsageReading::Kind;
    const struct {
        ClaudeUsageReading reading;
        const char* text;
    } cases[] = {
        {five(ClaudeRateLimitWindow::reported(42, later)), "5-hour limit: 42% used"},
        {five(ClaudeRateLimitWindow::reported(42.5, later)), "5-hour limit: 43% used"},
        {five(ClaudeRateLimitWindow::reported(130, later)), "5-hour limit: 100% used"},
        {five(ClaudeRateLimitWindow::reported(-3, later)), "5-hour limit: 0% used"},
        {five(ClaudeRateLimitWindow::of(WindowKind::resetSinceReport)), "Connected"},
        {five(ClaudeRateLimitWindow::of(WindowKind::notReported)), "Connected"},
        {ClaudeUsageReading::of(Kind::notConnected), "Not connected"},
        {ClaudeUsageReading::of(Kind::folderUnavailable), "Can't open the folder: connect again"},
        {ClaudeUsageReading::of(Kind::waitingForReport), "Connected, waiting for Claude Code"},
        {ClaudeUsageReading::of(Kind::unreadable), "Couldn't read the report"},
        {ClaudeUsageReading::of(Kind::invalidReport), "Report not recognised"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reading.connectionStatusText(), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(ClaudeUsageReading, RingFallsBackToTheOtherReportedWindow)
{
    const UsageCalendar calendar {QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates)};
    const QDateTime later = kNow.addSecs(3600);
    const QDateTime tomorrow = kNow.addDays(1);
    const auto reading = ClaudeUsageReading::reported(ClaudeRateLimitWindow::of(WindowKind::notReported),
                                                      ClaudeRateLimitWindow::reported(40, tomorrow),
                                                      kNow.addSecs(-60));
    const auto ring = reading.usageRing(kNow, AIRingWindow::session, calendar);
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(ring->id, QStringLiteral("live.ring.claude"));
    EXPECT_EQ(ring->logo, (RingLogo {QStringLiteral("icon/claude"), QSizeF(18, 18)}));
    EXPECT_EQ(ring->accent, RingAccent::orange);
    EXPECT_DOUBLE_EQ(ring->fraction, 0.4);
    EXPECT_FALSE(ring->isUnknown);
    ASSERT_TRUE(ring->details.has_value());
    const AIUsageDetails& details = *ring->details;
    EXPECT_EQ(details.serviceName, QStringLiteral("Claude"));
    EXPECT_EQ(details.sessionTitle, QStringLiteral("5-hour limit"));
    EXPECT_EQ(details.weeklyTitle, QStringLiteral("7-day limit"));
    EXPECT_EQ(details.sessionNote, QStringLiteral("Not reported"));
    EXPECT_EQ(details.weeklyNote, std::nullopt);
    EXPECT_EQ(details.sessionResets, QString());
    EXPECT_TRUE(details.weeklyResets.startsWith(QStringLiteral("Resets Tue 9:00")));
    EXPECT_EQ(details.weeklyUsed, 0.4);
    EXPECT_TRUE(details.sessionUsed.has_value());
    EXPECT_FALSE(details.sessionUsed->has_value());
    EXPECT_FALSE(details.statusOnly);
    EXPECT_TRUE(details.lastUsed.startsWith(QStringLiteral("Reported by Claude Code at 8:59")));

    const auto both = ClaudeUsageReading::reported(ClaudeRateLimitWindow::reported(25, later),
                                                   ClaudeRateLimitWindow::reported(40, tomorrow), kNow.addDays(-2));
    EXPECT_DOUBLE_EQ(both.usageRing(kNow, AIRingWindow::session, calendar)->fraction, 0.25);
    EXPECT_DOUBLE_EQ(both.usageRing(kNow, AIRingWindow::weekly, calendar)->fraction, 0.4);
    const auto bothDetails = *both.usageRing(kNow, AIRingWindow::session, calendar)->details;
    EXPECT_TRUE(bothDetails.sessionResets.startsWith(QStringLiteral("Resets 10:00"))) << bothDetails.sessionResets.toStdString();
    EXPECT_TRUE(bothDetails.lastUsed.startsWith(QStringLiteral("Reported by Claude Code at Jan 3 9:00")))
        << bothDetails.lastUsed.toStdString();
    EXPECT_EQ(bothDetails.sessionUsed, std::optional<std::optional<double>>(0.25));

    const auto neither = ClaudeUsageReading::reported(ClaudeRateLimitWindow::of(WindowKind::resetSinceReport),
                                                      ClaudeRateLimitWindow::of(WindowKind::notReported), kNow);
    const auto unknown = neither.usageRing(kNow, AIRingWindow::weekly, calendar);
    EXPECT_TRUE(unknown->isUnknown);
    EXPECT_EQ(unknown->fraction, 0);
    EXPECT_EQ(unknown->details->sessionNote, QStringLiteral("Reset since the last report"));

    EXPECT_FALSE(ClaudeUsageReading::of(Kind::notConnected).usageRing(kNow, AIRingWindow::session).has_value());
    const auto waiting = ClaudeUsageReading::of(Kind::waitingForReport).usageRing(kNow, AIRingWindow::session);
    ASSERT_TRUE(waiting.has_value());
    EXPECT_TRUE(waiting->isUnknown);
    EXPECT_TRUE(waiting->details->statusOnly);
    EXPECT_EQ(waiting->details->lastUsed, QStringLiteral("No report yet"));
    EXPECT_FALSE(waiting->details->sessionUsed.has_value());
}

class ClaudeUsageControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = root.filePath(QStringLiteral(".claude"));
        QDir().mkpath(folder);
    }
    FolderBookmarkStore bookmarks() { return FolderBookmarkStore(preferences, QLatin1StringView(FolderBookmarkStore::kClaudeKey)); }
    void writeReport(const QByteArray& bytes)
    {
        QFile file(folder + QStringLiteral("/claude-rate-limits.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root;
    QString folder;
    brenlux::test::InMemoryPreferenceStore preferences;
    ManualClock clock {kNow};
};

TEST_F(ClaudeUsageControllerTest, ConnectReadsTheReportAndDisconnectRemovesTheHook)
{
    ClaudeUsageController controller(bookmarks(), clock);
    EXPECT_EQ(controller.reading().kind, Kind::notConnected);

    controller.connectFolder(folder);
    EXPECT_EQ(controller.setupMessage(), std::nullopt);
    EXPECT_EQ(controller.folderName(), QStringLiteral(".claude"));
    EXPECT_EQ(preferences.values.value(QStringLiteral("claudeUsageFolderBookmark")).toByteArray(), folder.toUtf8());
    EXPECT_EQ(controller.reading().kind, Kind::waitingForReport);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/brenlux-statusline.sh")));

    writeReport(report(window("30", kNowSeconds + 60), "null"));
    int signals_ = 0;
    QObject::connect(&controller, &ClaudeUsageController::readingChanged, [&] { ++signals_; });
    controller.refresh();
    EXPECT_EQ(controller.reading().kind, Kind::reported);
    EXPECT_EQ(controller.statusText(), QStringLiteral("Connected"));
    controller.refresh();
    EXPECT_EQ(signals_, 2); // set on every refresh, also when equal

    // The report ages into "reset since report" once its reset time passes.
    clock.setNow(kNow.addSecs(60));
    controller.refresh();
    EXPECT_EQ(controller.reading().fiveHour.kind, WindowKind::resetSinceReport);

    // A restart finds the folder again.
    {
        ClaudeUsageController restarted(bookmarks(), clock);
        EXPECT_EQ(restarted.reading().kind, Kind::reported);
        EXPECT_EQ(restarted.folderName(), QStringLiteral(".claude"));
    }

    controller.disconnectFolder();
    EXPECT_EQ(controller.reading().kind, Kind::notConnected);
    EXPECT_EQ(controller.folderName(), std::nullopt);
    EXPECT_EQ(preferences.values.value(QStringLiteral("claudeUsageFolderBookmark")), QVariant(QByteArray()));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/brenlux-statusline.sh")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/claude-rate-limits.json")));

    ClaudeUsageController afterRestart(bookmarks(), clock);
    EXPECT_EQ(afterRestart.reading().kind, Kind::notConnected);
}

TEST_F(ClaudeUsageControllerTest, ReportsThatCannotBeReadOrUnderstood)
{
    ClaudeUsageController controller(bookmarks(), clock);
    controller.connectFolder(folder);

    QByteArray exact = report(window("30", kNowSeconds + 60), "null");
    exact += QByteArray(ClaudeUsageController::kMaxReportBytes - exact.size(), ' ');
    writeReport(exact);
    controller.refresh();
    EXPECT_EQ(controller.reading().kind, Kind::reported);

    writeReport(exact + ' ');
    controller.refresh();
    EXPECT_EQ(controller.reading().kind, Kind::unreadable);
    EXPECT_EQ(controller.statusText(), QStringLiteral("Report unreadable"));

    writeReport("[]");
    controller.refresh();
    EXPECT_EQ(controller.reading().kind, Kind::invalidReport);

    QFile::remove(folder + QStringLiteral("/claude-rate-limits.json"));
    QDir().mkdir(folder + QStringLiteral("/claude-rate-limits.json"));
    controller.refresh();
    EXPECT_EQ(controller.reading().kind, Kind::unreadable);
}

TEST_F(ClaudeUsageControllerTest, FailedSetupShowsAMessageAndChangesNothingElse)
{
    ClaudeUsageController controller(bookmarks(), clock);
    const QString wrong = root.filePath(QStringLiteral("claude"));
    QDir().mkpath(wrong);
    controller.connectFolder(wrong);
    EXPECT_EQ(controller.setupMessage(), QStringLiteral("Choose the folder named .claude in your home folder."));
    EXPECT_EQ(controller.reading().kind, Kind::notConnected);
    EXPECT_FALSE(preferences.contains(QStringLiteral("claudeUsageFolderBookmark")));

    QFile settings(folder + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("not json");
    settings.close();
    controller.connectFolder(folder);
    EXPECT_EQ(controller.setupMessage(), QStringLiteral("Claude Code's settings.json couldn't be read, so nothing was changed."));

    controller.install = [](const QString&) { return ClaudeCodeSetup::Outcome::writeFailed; };
    controller.connectFolder(folder);
    EXPECT_EQ(controller.setupMessage(), QStringLiteral("Brenlux couldn't write to the folder, so nothing was changed."));
    EXPECT_EQ(controller.reading().kind, Kind::notConnected);

    // A folder that vanished between install and bookmark.
    controller.install = [](const QString&) { return ClaudeCodeSetup::Outcome::installed; };
    controller.connectFolder(root.filePath(QStringLiteral("gone/.claude")));
    EXPECT_EQ(controller.setupMessage(), std::nullopt);
    EXPECT_EQ(controller.reading().kind, Kind::folderUnavailable);
}

TEST_F(ClaudeUsageControllerTest, FailedUninstallKeepsTheConnection)
{
    ClaudeUsageController controller(bookmarks(), clock);
    controller.connectFolder(folder);
    controller.uninstall = [](const QString&) { return false; };
    controller.disconnectFolder();
    EXPECT_TRUE(controller.setupMessage()->startsWith(QStringLiteral("Claude Code's settings.json couldn't be read or written")));
    EXPECT_EQ(controller.reading().kind, Kind::waitingForReport);
    EXPECT_EQ(controller.folderName(), QStringLiteral(".claude"));
}

TEST_F(ClaudeUsageControllerTest, BookmarkThatNoLongerResolves)
{
    preferences.values.insert(QStringLiteral("claudeUsageFolderBookmark"), root.filePath(QStringLiteral("moved/.claude")).toUtf8());
    ClaudeUsageController controller(bookmarks(), clock);
    EXPECT_EQ(controller.reading().kind, Kind::folderUnavailable);
    EXPECT_EQ(controller.statusText(), QStringLiteral("Folder unavailable"));

    // Disconnect without a folder still clears everything.
    controller.disconnectFolder();
    EXPECT_EQ(controller.reading().kind, Kind::notConnected);
    EXPECT_EQ(preferences.values.value(QStringLiteral("claudeUsageFolderBookmark")), QVariant(QByteArray()));

    // A bookmark of another kind is no bookmark.
    preferences.values.insert(QStringLiteral("claudeUsageFolderBookmark"), folder);
    ClaudeUsageController other(bookmarks(), clock);
    EXPECT_EQ(other.reading().kind, Kind::notConnected);
}

} // namespace
