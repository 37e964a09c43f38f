#pragma once

#include "ai_usage/UsageHttp.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace brenlux {

// One usage window of a command-line tool.
struct CLIUsageWindow {
    double usedPercent = 0; // as the provider reports it, not clamped
    qint64 minutes = 0;     // the window's length
    std::optional<QDateTime> resetsAt;
    QString title;          // the label shown to the user

    bool operator==(const CLIUsageWindow&) const = default;
};

// The usage of a command-line tool as its controller shows it.
struct CLIUsageReading {
    enum class Kind {
        reported,      // usage was read; either window may be missing
        notConnected,  // the tool is not connected in the app
        notSignedIn,   // the tool has no usable sign-in on this computer
        signInExpired, // the sign-in expired or was refused by the service
        checking,      // a fetch is under way and no report is on show
        unavailable,   // the usage cannot be read right now
    };
    Kind kind = Kind::notConnected;
    std::optional<CLIUsageWindow> session;
    std::optional<CLIUsageWindow> weekly;
    std::optional<QString> account;
    QDateTime checkedAt;

    static CLIUsageReading reported(std::optional<CLIUsageWindow> session, std::optional<CLIUsageWindow> weekly,
                                    std::optional<QString> account, QDateTime checkedAt)
    {
        return {Kind::reported, std::move(session), std::move(weekly), std::move(account), std::move(checkedAt)};
    }
    static CLIUsageReading of(Kind kind) { return {kind, {}, {}, {}, {}}; }

    bool operator==(const CLIUsageReading&) const = default;
};

// The result of one HTTP call of a command-line provider.
using CLIHTTPResult = UsageFetchResult;

// The reading a reader stops with when a call to its service brings no answer to read (the ring
// then shows only the status, as unknown): refused is `signInExpired`, failed is `unavailable`;
// none when the call brought a body.
std::optional<CLIUsageReading> cliFailedCallReading(const CLIHTTPResult& result);

// Reads the usage of one command-line tool. Runs on the caller's thread; suspends only while it
// waits for HTTP answers. Every failure is a reading case.
class CLIUsageProvider {
public:
    virtual ~CLIUsageProvider() = default;
    virtual QCoro::Task<CLIUsageReading> usage(QDateTime now) = 0;
};

// The tools' own files, read whole and with a size limit.
class CLIFileReading {
public:
    virtual ~CLIFileReading() = default;
    // The file's bytes; none when it is missing, not a regular file, unreadable or too large.
    virtual std::optional<QByteArray> data(const QString& path) const = 0;
    // The entry names of a folder (hidden ones too); empty on any error.
    virtual QStringList contentsOfFolder(const QString& path) const = 0;
};

class LocalCLIFiles final : public CLIFileReading {
public:
    static constexpr qint64 kMaxFileBytes = 4'000'000;

    std::optional<QByteArray> data(const QString& path) const override;
    QStringList contentsOfFolder(const QString& path) const override;
};

// The HTTP calls of the command-line providers.
class CLIUsageHTTP {
public:
    virtual ~CLIUsageHTTP() = default;
    virtual QCoro::Task<CLIHTTPResult> send(UsageHttpRequest request) = 0;
};

// Sends with the "User-Agent" "Brenlux" (replacing any value); any 2xx status with a body of at
// most 1,000,000 bytes is the body, 401 and 403 are unauthorized, everything else fails.
// Each request keeps its own time-out unless the sender was made with one for all requests.
class NetworkCLIUsageHTTP final : public CLIUsageHTTP {
public:
    explicit NetworkCLIUsageHTTP(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<CLIHTTPResult> send(UsageHttpRequest request) override;

private:
    UsageHttpClient m_client;
    std::optional<std::chrono::milliseconds> m_timeout;
};

// The user's home folder: $HOME when it is an absolute path, else the user database's entry.
QString userHomeFolder();

// The home folder of a tool: the environment variable trimmed of spaces and tabs when that leaves
// text (used as it stands: no tilde expansion), else `defaultName` in the user's home folder.
QString cliHomeFolder(const QString& defaultName, const QString& environmentKey,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The folders searched for installed command-line tools, in order.
QStringList userBinFolders();
// Those folders, then the bin folders of node versions installed with a node version manager
// (newest name first) and pnpm's global folder: where a user's command-line tools are found.
QStringList userToolFolders();
// The absolute path of the first executable file of that name in the folders; none when there
// is none.
std::optional<QString> findUserTool(const QString& name, const QStringList& folders = userToolFolders());

// A JSON number (not a Boolean), or a text that is wholly a number after trimming spaces and
// tabs; finite values only.
std::optional<double> cliNumber(const QJsonValue& value);

// A date: an ISO 8601 internet date-time (with or without fractional seconds), or a number of
// seconds since 1970 (milliseconds when above 1e11); zero and negative values are none.
std::optional<QDateTime> cliDate(const QJsonValue& value);

// An ISO 8601 internet date-time ("2026-01-05T09:00:00Z", "...00.250+01:00"), or none.
std::optional<QDateTime> parseInternetDateTime(const QString& text);

// The bytes as a JSON object; none when they are not JSON or not an object.
std::optional<QJsonObject> cliJSONObject(const QByteArray& bytes);

// Parses the whole text as a floating-point number (an optional sign, digits, fraction, exponent).
std::optional<double> parseWholeNumber(QStringView text);

} // namespace brenlux
