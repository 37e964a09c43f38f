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

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace brenlux {

class Clock;

// The state of Cursor usage.
struct CursorUsageReading {
    enum class Kind {
        noLimit,           // the service answered without a request limit
        reported,          // the service answered with a monthly request limit
        notConnected,      // no folder is connected
        folderUnavailable, // a folder is remembered but it or its database cannot be read
        notSignedIn,       // no usable token in the database
        signInExpired,     // the service refused the session
        checking,          // a fetch is under way and no answer is on show
        unavailable,       // the usage cannot be read right now
    };
    Kind kind = Kind::notConnected;
    qint64 requests = 0;                // 0 or more
    qint64 limit = 0;                   // above 0 when reported
    std::optional<QDateTime> monthStart; // shown nowhere, but part of equality
    QDateTime checkedAt;

    static CursorUsageReading noLimit(qint64 requests, QDateTime checkedAt)
    {
        return {Kind::noLimit, requests, 0, std::nullopt, std::move(checkedAt)};
    }
    static CursorUsageReading reported(qint64 requests, qint64 limit, std::optional<QDateTime> monthStart,
                                       QDateTime checkedAt)
    {
        return {Kind::reported, requests, limit, std::move(monthStart), std::move(checkedAt)};
    }
    static CursorUsageReading of(Kind kind) { return {kind, 0, 0, std::nullopt, {}}; }

    bool showsAnswer() const { return kind == Kind::noLimit || kind == Kind::reported; }

    static CursorUsageReading parse(const QByteArray& body, const QDateTime& checkedAt);

    QString statusText() const;
    std::optional<UsageRing> usageRing() const;

    bool operator==(const CursorUsageReading&) const = default;
};

// The editor's sign-in.
namespace CursorAuth {

struct Credentials {
    QString accessToken; // as read
    QString userID;      // never empty; letters, digits, "_" and "-" only

    bool operator==(const Credentials&) const = default;
};

// The user id from the token's payload ("sub", the part after the last "|"); none when the token
// is not a three-part web token with such a payload, or cannot travel in a cookie.
std::optional<Credentials> credentials(const QString& token);

} // namespace CursorAuth

QString cursorMonthTitle();

// Why the token could not be read from the editor's database.
enum class CursorDatabaseError { cannotOpen, cannotQuery };
// The token, none when there is no database or no token, or the error.
using CursorTokenRead = std::variant<QString, std::monostate, CursorDatabaseError>;

// The largest state database read; the editor's own stay far below.
constexpr qint64 kMaxCursorDatabaseBytes = qint64(4) << 30;
// Reads the editor's access token from "state.vscdb" in the folder, opened read-only; anything
// there but a regular file (after links) is refused unopened. Callable from any thread.
CursorTokenRead readCursorAccessToken(const QString& folder);
using CursorTokenReader = std::function<CursorTokenRead(const QString& folder)>;
// The database's file URI: read-only and immutable, the path percent-encoded.
QString cursorDatabaseUri(const QString& databasePath);

// Asks the Cursor usage service.
class CursorUsageFetching {
public:
    virtual ~CursorUsageFetching() = default;
    virtual QCoro::Task<UsageFetchResult> fetch(QString accessToken, QString userID) = 0;
};

class NetworkCursorUsageFetcher final : public CursorUsageFetching {
public:
    static QUrl defaultHost() { return QUrl(QStringLiteral("https://cursor.com")); }

    explicit NetworkCursorUsageFetcher(QUrl host = defaultHost(),
                                       std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // <host>/api/usage?user=<id>, or none.
    std::optional<QUrl> usageURL(const QString& userID) const;
    // GET with the session cookie, "User-Agent" "Brenlux" and "Accept" "application/json".
    std::optional<UsageHttpRequest> request(const QString& accessToken, const QString& userID) const;
    QCoro::Task<UsageFetchResult> fetch(QString accessToken, QString userID) override;

private:
    QUrl m_host;
    std::chrono::milliseconds m_timeout;
    UsageHttpClient m_client;
};

// Shows how many requests the Cursor user has used this month: reads the editor's token from its
// connected "globalStorage" folder on every refresh and asks the usage service. The token is read
// with `readToken` on the usage queue, never on the main thread: the folder may sit on a mount
// that does not answer.
class CursorUsageController : public FolderUsageController {
    Q_OBJECT

public:
    CursorUsageController(FolderBookmarkStore store, std::shared_ptr<CursorUsageFetching> fetcher, const Clock& clock,
                          QObject* parent = nullptr, CursorTokenReader readToken = readCursorAccessToken);

    const CursorUsageReading& reading() const { return m_reading; }
    QString statusText() const override { return m_reading.statusText(); }
    bool countsAsConnected() const override { return m_reading.kind != CursorUsageReading::Kind::notConnected; }

    // The editor's "globalStorage" folder: $XDG_CONFIG_HOME/Cursor/User/globalStorage.
    static QString defaultFolder();

protected:
    QString chooseFolderMessage() const override;
    void showState(FolderUsageState state) override;
    bool showsAnswer() const override { return m_reading.showsAnswer(); }
    void showAnswer(const QByteArray& body, const QDateTime& checkedAt) override;
    QCoro::Task<std::optional<Fetch>> readSignIn(QString folder) override;

private:
    void setReading(CursorUsageReading reading);

    std::shared_ptr<CursorUsageFetching> m_fetcher;
    CursorTokenReader m_readToken;
    CursorUsageReading m_reading;
};

} // namespace brenlux
