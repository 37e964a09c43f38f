#include "ai_usage/ClaudeUsage.h"

#include "ai_usage/CLIUsage.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ClaudeUsage", text);
}

// A JSON number that is finite; Booleans and numbers written as text are not numbers here.
std::optional<double> reportNumber(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return std::nullopt;
    }
    return value.toDouble();
}

QDateTime fromEpochSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(seconds * 1000.0)), Qt::UTC);
}

// Seconds since 1970 that a date can hold (the range of ECMAScript dates).
bool isDateSeconds(double seconds)
{
    return std::fabs(seconds) <= 8.64e12;
}

} // namespace

std::optional<ClaudeRateLimitWindow> ClaudeRateLimitWindow::parse(const QJsonValue& value, const QDateTime& now)
{
    if (value.isUndefined() || value.isNull()) {
        return of(Kind::notReported);
    }
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject window = value.toObject();
    const auto used = reportNumber(window.value(QLatin1StringView("used_percentage")));
    if (!used || *used < 0 || *used > 100) {
        return std::nullopt;
    }
    const auto resets = reportNumber(window.value(QLatin1StringView("resets_at")));
    if (!resets || !isDateSeconds(*resets)) {
        return std::nullopt;
    }
    const QDateTime resetsAt = fromEpochSeconds(*resets);
    if (resetsAt <= now) {
        return of(Kind::resetSinceReport);
    }
    return reported(*used, resetsAt);
}

QString ClaudeRateLimitWindow::resetText(const QDateTime& now, const UsageCalendar& calendar) const
{
    if (kind != Kind::reported) {
        return {};
    }
    return tr("Resets %1").arg(usageDateText(resetsAt, now, calendar, UsageDateStyle::weekdayTime));
}

std::optional<QString> ClaudeRateLimitWindow::noteText() const
{
    switch (kind) {
    case Kind::reported:
        return std::nullopt;
    case Kind::notReported:
        return tr("Not reported");
    case Kind::resetSinceReport:
        return tr("Reset since the last report");
    }
    return std::nullopt;
}

ClaudeUsageReading ClaudeUsageReading::parse(const QByteArray& report, const QDateTime& now)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(report, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return of(Kind::invalidReport);
    }
    const QJsonObject root = document.object();
    const auto writtenAt = reportNumber(root.value(QLatin1StringView("written_at")));
    if (!writtenAt || !isDateSeconds(*writtenAt)) {
        return of(Kind::invalidReport);
    }
    const QJsonValue limits = root.value(QLatin1StringView("rate_limits"));
    if (!limits.isObject()) {
        return of(Kind::invalidReport);
    }
    const auto fiveHour = ClaudeRateLimitWindow::parse(limits.toObject().value(QLatin1StringView("five_hour")), now);
    const auto sevenDay = ClaudeRateLimitWindow::parse(limits.toObject().value(QLatin1StringView("seven_day")), now);
    if (!fiveHour || !sevenDay) {
        return of(Kind::invalidReport);
    }
    return reported(*fiveHour, *sevenDay, fromEpochSeconds(*writtenAt));
}

QString ClaudeUsageReading::statusText() const
{
    switch (kind) {
    case Kind::reported:
        return tr("Connected");
    case Kind::notConnected:
        return tr("Not connected");
    case Kind::folderUnavailable:
        return tr("Folder unavailable");
    case Kind::waitingForReport:
        return tr("No report yet");
    case Kind::unreadable:
        return tr("Report unreadable");
    case Kind::invalidReport:
        return tr("Report not recognised");
    }
    return {};
}

QString ClaudeUsageReading::connectionStatusText() const
{
    switch (kind) {
    case Kind::reported:
        if (fiveHour.kind == ClaudeRateLimitWindow::Kind::reported) {
            return tr("5-hour limit: %1 used").arg(usagePercentText(fiveHour.usedPercentage / 100.0));
        }
        return tr("Connected");
    case Kind::notConnected:
        return tr("Not connected");
    case Kind::folderUnavailable:
        return tr("Can't open the folder: connect again");
    case Kind::waitingForReport:
        return tr("Connected, waiting for Claude Code");
    case Kind::unreadable:
        return tr("Couldn't read the report");
    case Kind::invalidReport:
        return tr("Report not recognised");
    }
    return {};
}

QString claudeFiveHourTitle()
{
    return tr("5-hour limit");
}

QString claudeSevenDayTitle()
{
    return tr("7-day limit");
}

QString claudeReportedText(const QDateTime& writtenAt, const QDateTime& now, const UsageCalendar& calendar)
{
    return tr("Reported by Claude Code at %1")
        .arg(usageDateText(writtenAt, now, calendar, UsageDateStyle::monthDayTime));
}

std::optional<UsageRing> ClaudeUsageReading::usageRing(const QDateTime& now, AIRingWindow window,
                                                       const UsageCalendar& calendar) const
{
    if (kind == Kind::notConnected) {
        return std::nullopt;
    }
    UsageRing ring;
    ring.id = QStringLiteral("live.ring.claude");
    ring.logo = {QStringLiteral("icon/claude"), QSizeF(18, 18)};
    ring.accent = RingAccent::orange;
    AIUsageDetails details;
    details.serviceName = QStringLiteral("Claude");
    details.sessionTitle = claudeFiveHourTitle();
    details.weeklyTitle = claudeSevenDayTitle();

    if (kind != Kind::reported) {
        ring.fraction = 0;
        ring.isUnknown = true;
        details.lastUsed = statusText();
        details.statusOnly = true;
        ring.details = details;
        return ring;
    }

    const bool fiveHourReported = fiveHour.kind == ClaudeRateLimitWindow::Kind::reported;
    const bool sevenDayReported = sevenDay.kind == ClaudeRateLimitWindow::Kind::reported;
    const ClaudeRateLimitWindow* preferred = window == AIRingWindow::weekly ? &sevenDay : &fiveHour;
    const ClaudeRateLimitWindow* fallback = window == AIRingWindow::weekly ? &fiveHour : &sevenDay;
    const ClaudeRateLimitWindow* shown = preferred->kind == ClaudeRateLimitWindow::Kind::reported ? preferred
        : fallback->kind == ClaudeRateLimitWindow::Kind::reported                                ? fallback
                                                                                                  : nullptr;
    ring.fraction = shown ? shown->usedPercentage / 100.0 : 0;
    ring.isUnknown = shown == nullptr;

    details.sessionResets = fiveHour.resetText(now, calendar);
    details.weeklyUsed = sevenDayReported ? std::optional(sevenDay.usedPercentage / 100.0) : std::nullopt;
    details.weeklyResets = sevenDay.resetText(now, calendar);
    details.lastUsed = claudeReportedText(writtenAt, now, calendar);
    details.sessionNote = fiveHour.noteText();
    details.weeklyNote = sevenDay.noteText();
    details.statusOnly = false;
    details.sessionUsed.emplace(fiveHourReported ? std::optional(fiveHour.usedPercentage / 100.0) : std::nullopt);
    ring.details = details;
    return ring;
}

ClaudeUsageController::ClaudeUsageController(FolderBookmarkStore store, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_clock(&clock)
{
    if (const auto bookmark = m_store.bookmark()) {
        if (const auto folder = resolveFolderBookmark(*bookmark)) {
            m_folder = folder;
            m_folderName = QFileInfo(*folder).fileName();
        } else {
            m_reading = ClaudeUsageReading::of(ClaudeUsageReading::Kind::folderUnavailable);
        }
    }
    refresh();
}

QString ClaudeUsageController::defaultFolder()
{
    return userHomeFolder() + QStringLiteral("/.claude");
}

void ClaudeUsageController::connectFolder(const QString& folder)
{
    switch (install(folder)) {
    case ClaudeCodeSetup::Outcome::notClaudeFolder:
        setSetupMessage(tr("Choose the folder named .claude in your home folder."));
        return;
    case ClaudeCodeSetup::Outcome::settingsUnreadable:
        setSetupMessage(tr("Claude Code's settings.json couldn't be read, so nothing was changed."));
        return;
    case ClaudeCodeSetup::Outcome::writeFailed:
        setSetupMessage(tr("Brenlux couldn't write to the folder, so nothing was changed."));
        return;
    case ClaudeCodeSetup::Outcome::installed:
    case ClaudeCodeSetup::Outcome::alreadyInstalled:
        break;
    }
    setSetupMessage(std::nullopt);
    const auto bookmark = makeFolderBookmark(folder);
    if (!bookmark) {
        setReading(ClaudeUsageReading::of(ClaudeUsageReading::Kind::folderUnavailable));
        return;
    }
    m_store.save(*bookmark);
    setFolder(QString::fromUtf8(*bookmark));
    refresh();
}

void ClaudeUsageController::disconnectFolder()
{
    if (m_folder && !uninstall(*m_folder)) {
        setSetupMessage(tr("Claude Code's settings.json couldn't be read or written, so Brenlux's status line is "
                           "still set up. Fix the file, then try Disconnect again."));
        return;
    }
    setSetupMessage(std::nullopt);
    m_store.save(std::nullopt);
    setFolder(std::nullopt);
    setReading(ClaudeUsageReading::of(ClaudeUsageReading::Kind::notConnected));
}

void ClaudeUsageController::refresh()
{
    using Kind = ClaudeUsageReading::Kind;
    if (!m_store.bookmark()) {
        setReading(ClaudeUsageReading::of(Kind::notConnected));
        return;
    }
    if (!m_folder) {
        setReading(ClaudeUsageReading::of(Kind::folderUnavailable));
        return;
    }
    const auto read = readSmallFile(*m_folder + QLatin1Char('/') + QLatin1StringView(ClaudeCodeSetup::kReportFile),
                                    kMaxReportBytes);
    if (std::holds_alternative<FileReadError>(read)) {
        setReading(ClaudeUsageReading::of(Kind::unreadable));
    } else if (std::holds_alternative<std::monostate>(read)) {
        setReading(ClaudeUsageReading::of(Kind::waitingForReport));
    } else {
        setReading(ClaudeUsageReading::parse(std::get<QByteArray>(read), m_clock->now()));
    }
}

void ClaudeUsageController::setReading(ClaudeUsageReading reading)
{
    m_reading = std::move(reading);
    emit readingChanged();
}

void ClaudeUsageController::setFolder(std::optional<QString> folder)
{
    m_folder = std::move(folder);
    std::optional<QString> name;
    if (m_folder) {
        name = QFileInfo(*m_folder).fileName();
    }
    if (name != m_folderName) {
        m_folderName = std::move(name);
        emit folderNameChanged();
    }
}

void ClaudeUsageController::setSetupMessage(std::optional<QString> message)
{
    if (message != m_setupMessage) {
        m_setupMessage = std::move(message);
        emit setupMessageChanged();
    }
}

} // namespace brenlux
