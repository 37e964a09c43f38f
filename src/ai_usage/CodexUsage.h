#pragma once

#include "ai_usage/FolderUsageController.h"
#include "ai_usage/UsageDates.h"
#include "ai_usage/UsageFolders.h"
#include "ai_usage/UsageHttp.h"
#include "ai_usage/UsageRing.h"
#include "preferences/SettingsModel.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace brenlux {

class Clock;

// One rate-limit window of Codex.
struct CodexUsageWindow {
    double usedPercent = 0; // 0...100, clamped when read
    std::optional<qint64> windowMinutes;
    std::optional<QDateTime> resetsAt;

    // A window of the usage answer; none when it is missing, not an object or has no used share.
    static std::optional<CodexUsageWindow> parse(const QJsonValue& value);

    bool operator==(const CodexUsageWindow&) const = default;
};

// The state of Codex usage.
struct CodexUsageReading {
    enum class Kind {
        reported,          // the usage service answered
        notConnected,      // no folder is connected
        folderUnavailable, // a folder is remembered but cannot be opened or read
        notSignedIn,       // the folder has no usable sign-in
        apiKeyOnly,        // the tool uses an API key, which has no plan limits
        signInExpired,     // the service refused the token
        checking,          // a fetch is under way and no report is on show
        unavailable,       // the usage cannot be read right now
    };
    Kind kind = Kind::notConnected;
    std::optional<CodexUsageWindow> session;
    std::optional<CodexUsageWindow> weekly;
    QString plan;
    QDateTime checkedAt;

    static CodexUsageReading reported(std::optional<CodexUsageWindow> session, std::optional<CodexUsageWindow> weekly,
                                      QString plan, QDateTime checkedAt)
    {
        return {Kind::reported, std::move(session), std::move(weekly), std::move(plan), std::move(checkedAt)};
    }
    static CodexUsageReading of(Kind kind) { return {kind, {}, {}, {}, {}}; }

    // The reading of a usage answer's body.
    static CodexUsageReading parse(const QByteArray& body, const QDateTime& checkedAt);

    QString statusText() const;
    std::optional<UsageRing> usageRing(const QDateTime& now, AIRingWindow window,
                                       const UsageCalendar& calendar = UsageCalendar::current()) const;

    bool operator==(const CodexUsageReading&) const = default;
};

// The Codex tool's sign-in file, "auth.json".
namespace CodexAuth {

struct Credentials {
    QString accessToken;               // never empty
    std::optional<QString> accountID; // never empty when present

    bool operator==(const Credentials&) const = default;
};

struct Status {
    enum class Kind { signedIn, apiKeyOnly, signedOut };
    Kind kind = Kind::signedOut;
    Credentials credentials;

    bool operator==(const Status&) const = default;
};

// Values that cannot travel in an HTTP header (control characters) make the file signed out.
Status read(const QByteArray& bytes);

} // namespace CodexAuth

// "5-hour limit" and "Weekly limit".
QString codexFiveHourTitle();
QString codexWeeklyTitle();
// "Resets " and the weekday and time; empty without a window, a reset time, or when it passed.
QString codexResetText(const std::optional<CodexUsageWindow>& window, const QDateTime& now,
                       const UsageCalendar& calendar);
// Each word with its first letter in upper case and the rest in lower case: "plus" is "Plus".
QString capitalizedWords(const QString& text);

// Asks the Codex usage service.
class CodexUsageFetching {
public:
    virtual ~CodexUsageFetching() = default;
    virtual QCoro::Task<UsageFetchResult> fetch(QString accessToken, std::optional<QString> accountID) = 0;
};

class NetworkCodexUsageFetcher final : public CodexUsageFetching {
public:
    static QUrl defaultHost() { return QUrl(QStringLiteral("https://chatgpt.com")); }

    explicit NetworkCodexUsageFetcher(QUrl host = defaultHost(),
                                      std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // GET <host>/backend-api/wham/usage with the bearer token, the account id when there is one,
    // "User-Agent" "Brenlux" and "Accept" "application/json", in that order.
    UsageHttpRequest request(const QString& accessToken, const std::optional<QString>& accountID) const;
    QCoro::Task<UsageFetchResult> fetch(QString accessToken, std::optional<QString> accountID) override;

private:
    QUrl m_host;
    std::chrono::milliseconds m_timeout;
    UsageHttpClient m_client;
};

// Shows how much of the plan limits the Codex tool has used: reads the sign-in from the
// connected ".codex" folder on every refresh and asks the usage service with the tool's token.
class CodexUsageController : public FolderUsageController {
    Q_OBJECT

public:
    static constexpr qint64 kMaxAuthFileBytes = 65'536;

    CodexUsageController(FolderBookmarkStore store, std::shared_ptr<CodexUsageFetching> fetcher, const Clock& clock,
                         QObject* parent = nullptr);

    const CodexUsageReading& reading() const { return m_reading; }
    QString statusText() const override { return m_reading.statusText(); }
    bool countsAsConnected() const override { return m_reading.kind != CodexUsageReading::Kind::notConnected; }

    // The ".codex" folder in the user's home folder.
    static QString defaultFolder();

protected:
    QString chooseFolderMessage() const override;
    void showState(FolderUsageState state) override;
    bool showsAnswer() const override { return m_reading.kind == CodexUsageReading::Kind::reported; }
    void showAnswer(const QByteArray& body, const QDateTime& checkedAt) override;
    QCoro::Task<std::optional<Fetch>> readSignIn(QString folder) override;

private:
    void setReading(CodexUsageReading reading);

    std::shared_ptr<CodexUsageFetching> m_fetcher;
    CodexUsageReading m_reading;
};

} // namespace brenlux
