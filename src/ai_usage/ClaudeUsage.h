#pragma once

#include "preferences/SettingsEnums.h"
#include "ai_usage/ClaudeCodeSetup.h"
#include "ai_usage/UsageDates.h"
#include "ai_usage/UsageFolders.h"
#include "ai_usage/UsageRing.h"
#include "preferences/SettingsModel.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace brenlux {

class Clock;

// One limit window of Claude Code.
struct ClaudeRateLimitWindow {
    enum class Kind {
        reported,         // as reported; its reset is still ahead
        notReported,      // the report has no value for this window
        resetSinceReport, // the reset time passed since the report, so the value no longer holds
    };
    Kind kind = Kind::notReported;
    double usedPercentage = 0; // 0...100
    QDateTime resetsAt;

    static ClaudeRateLimitWindow reported(double usedPercentage, QDateTime resetsAt)
    {
        return {Kind::reported, usedPercentage, std::move(resetsAt)};
    }
    static ClaudeRateLimitWindow of(Kind kind) { return {kind, 0, {}}; }

    // A window value of the report: missing or null is not reported; none when it is invalid.
    static std::optional<ClaudeRateLimitWindow> parse(const QJsonValue& value, const QDateTime& now);

    // "Resets " and the time (weekday too on another day); empty unless reported.
    QString resetText(const QDateTime& now, const UsageCalendar& calendar) const;
    // "Not reported", "Reset since the last report", or none.
    std::optional<QString> noteText() const;

    bool operator==(const ClaudeRateLimitWindow&) const = default;
};

// The state of Claude usage.
struct ClaudeUsageReading {
    enum class Kind { reported, notConnected, folderUnavailable, waitingForReport, unreadable, invalidReport };
    Kind kind = Kind::notConnected;
    ClaudeRateLimitWindow fiveHour;
    ClaudeRateLimitWindow sevenDay;
    QDateTime writtenAt;

    static ClaudeUsageReading reported(ClaudeRateLimitWindow fiveHour, ClaudeRateLimitWindow sevenDay,
                                       QDateTime writtenAt)
    {
        return {Kind::reported, fiveHour, sevenDay, std::move(writtenAt)};
    }
    static ClaudeUsageReading of(Kind kind) { return {kind, {}, {}, {}}; }

    // The reading of a report file's bytes at the time `now`.
    static ClaudeUsageReading parse(const QByteArray& report, const QDateTime& now);

    QString statusText() const;
    // The status line of the Claude Code connection page: what the hook reported for the 5-hour
    // limit, or where the connection stands.
    QString connectionStatusText() const;
    // The right panel's ring; none when not connected.
    std::optional<UsageRing> usageRing(const QDateTime& now, AIRingWindow window,
                                       const UsageCalendar& calendar = UsageCalendar::current()) const;

    bool operator==(const ClaudeUsageReading&) const = default;
};

// "Reported by Claude Code at " and the time (month and day too on another day).
QString claudeReportedText(const QDateTime& writtenAt, const QDateTime& now, const UsageCalendar& calendar);
QString claudeFiveHourTitle();
QString claudeSevenDayTitle();

// Owns the Claude Code usage: connecting installs the status-line hook into the ".claude" folder
// and remembers the folder; every refresh reads the report the hook left there. No network.
class ClaudeUsageController : public QObject, public UsageConnectionReporting {
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY readingChanged)
    Q_PROPERTY(QString folderName READ folderNameText NOTIFY folderNameChanged)
    Q_PROPERTY(QString setupMessage READ setupMessageText NOTIFY setupMessageChanged)

public:
    // Reports larger than this are not read.
    static constexpr qint64 kMaxReportBytes = 65'536;

    ClaudeUsageController(FolderBookmarkStore store, const Clock& clock, QObject* parent = nullptr);

    const ClaudeUsageReading& reading() const { return m_reading; }
    const std::optional<QString>& folderName() const { return m_folderName; }
    const std::optional<QString>& setupMessage() const { return m_setupMessage; }
    const std::optional<QString>& folder() const { return m_folder; }
    QString statusText() const { return m_reading.statusText(); }
    QString folderNameText() const { return m_folderName.value_or(QString()); }
    QString setupMessageText() const { return m_setupMessage.value_or(QString()); }
    // Connected whenever the reading is anything but "not connected".
    bool countsAsConnected() const override { return m_reading.kind != ClaudeUsageReading::Kind::notConnected; }

    // The ".claude" folder in the user's home folder.
    static QString defaultFolder();

    void connectFolder(const QString& folder);
    void disconnectFolder();
    void refresh();
    // The settings page also tells of a missing folder here.
    void setSetupMessage(std::optional<QString> message);

    // Replaceable for tests; by default the hook's install and uninstall.
    std::function<ClaudeCodeSetup::Outcome(const QString&)> install = ClaudeCodeSetup::install;
    std::function<bool(const QString&)> uninstall = ClaudeCodeSetup::uninstall;

signals:
    // Sent on every refresh, also when the reading stays equal.
    void readingChanged();
    void folderNameChanged();
    void setupMessageChanged();

private:
    void setReading(ClaudeUsageReading reading);
    void setFolder(std::optional<QString> folder);

    FolderBookmarkStore m_store;
    const Clock* m_clock;
    ClaudeUsageReading m_reading;
    std::optional<QString> m_folder;
    std::optional<QString> m_folderName;
    std::optional<QString> m_setupMessage;
};

} // namespace brenlux
