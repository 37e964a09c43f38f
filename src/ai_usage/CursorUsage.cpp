#include "ai_usage/CursorUsage.h"

#include "ai_usage/CLIUsage.h"
#include "ai_usage/UsageLog.h"
#include "core/Clock.h"
#include "core/RegularFile.h"
#include "core/SerialQueue.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CursorUsage", text);
}

// A JSON number or Boolean (counted as 1 and 0) as a whole number, any fraction dropped.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (value.isBool()) {
        return value.toBool() ? 1 : 0;
    }
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return std::nullopt;
    }
    const double whole = std::trunc(value.toDouble());
    return static_cast<qint64>(std::clamp(whole, -9.2e18, 9.2e18));
}

QString trimmedToken(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto trimmable = [](QChar c) { return c == u'"' || c == u' ' || c == u'\n'; };
    while (begin < end && trimmable(text[begin])) {
        ++begin;
    }
    while (end > begin && trimmable(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace

CursorUsageReading CursorUsageReading::parse(const QByteArray& body, const QDateTime& checkedAt)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return of(Kind::unavailable);
    }
    const QJsonObject root = document.object();
    const QJsonValue usage = root.value(QLatin1StringView("gpt-4"));
    if (!usage.isObject()) {
        return of(Kind::unavailable);
    }
    const auto count = wholeNumber(usage.toObject().value(QLatin1StringView("numRequests")));
    if (!count) {
        return of(Kind::unavailable);
    }
    const qint64 requests = std::max<qint64>(*count, 0);
    std::optional<QDateTime> monthStart;
    if (const QJsonValue start = root.value(QLatin1StringView("startOfMonth")); start.isString()) {
        monthStart = parseInternetDateTime(start.toString());
    }
    const auto limit = wholeNumber(usage.toObject().value(QLatin1StringView("maxRequestUsage")));
    if (limit && *limit > 0) {
        return reported(requests, *limit, monthStart, checkedAt);
    }
    return noLimit(requests, checkedAt);
}

QString CursorUsageReading::statusText() const
{
    switch (kind) {
    case Kind::noLimit:
        return tr("%1 requests this month (no request limit)").arg(requests);
    case Kind::reported:
        return tr("%1 of %2 requests this month").arg(requests).arg(limit);
    case Kind::notConnected:
        return tr("Not connected");
    case Kind::folderUnavailable:
        return tr("Can't open the folder: connect again");
    case Kind::notSignedIn:
        return tr("Sign in to Cursor first");
    case Kind::signInExpired:
        return tr("Sign in to Cursor again");
    case Kind::checking:
        return tr("Checking\u2026");
    case Kind::unavailable:
        return tr("Usage unavailable right now");
    }
    return {};
}

QString cursorMonthTitle()
{
    return tr("This month");
}

std::optional<UsageRing> CursorUsageReading::usageRing() const
{
    if (kind == Kind::notConnected) {
        return std::nullopt;
    }
    UsageRing ring;
    ring.id = QStringLiteral("live.ring.cursor");
    ring.logo = {QStringLiteral("icon/cursor"), QSizeF(14.6536, 16.7014)};
    ring.accent = RingAccent::violet;
    AIUsageDetails details;
    details.serviceName = QStringLiteral("Cursor");
    details.sessionTitle = cursorMonthTitle();
    details.lastUsed = statusText();
    if (kind == Kind::reported) {
        ring.fraction = std::min(static_cast<double>(requests) / static_cast<double>(limit), 1.0);
        ring.isUnknown = false;
        details.statusOnly = false;
    } else {
        ring.fraction = 0;
        ring.isUnknown = true;
        details.statusOnly = true;
    }
    ring.details = details;
    return ring;
}

namespace CursorAuth {

std::optional<Credentials> credentials(const QString& token)
{
    if (!isSafeHeaderValue(token)) {
        return std::nullopt;
    }
    const QStringList parts = token.split(u'.', Qt::SkipEmptyParts);
    if (parts.size() != 3) {
        return std::nullopt;
    }
    QByteArray payload = parts[1].toLatin1();
    payload.replace('-', '+').replace('_', '/');
    while (payload.size() % 4 != 0) {
        payload.append('=');
    }
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonValue sub = document.object().value(QLatin1StringView("sub"));
    if (!sub.isString() || sub.toString().isEmpty()) {
        return std::nullopt;
    }
    const QStringList subParts = sub.toString().split(u'|', Qt::SkipEmptyParts);
    const QString userID = subParts.isEmpty() ? sub.toString() : subParts.last();
    if (userID.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : userID) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-') {
            return std::nullopt;
        }
    }
    return Credentials {token, userID};
}

} // namespace CursorAuth

QString cursorDatabaseUri(const QString& databasePath)
{
    QUrl url = QUrl::fromLocalFile(databasePath);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mode"), QStringLiteral("ro"));
    query.addQueryItem(QStringLiteral("immutable"), QStringLiteral("1"));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

CursorTokenRead readCursorAccessToken(const QString& folder)
{
    // The database is opened by SQLite through the file checked here: a pipe, a folder or a device
    // at the path never reaches it, and nothing put there after the check does either.
    auto opened = RegularFile::open(folder + QStringLiteral("/state.vscdb"), kMaxCursorDatabaseBytes);
    if (std::holds_alternative<std::monostate>(opened)) {
        return std::monostate {};
    }
    if (std::holds_alternative<FileReadError>(opened)) {
        return CursorDatabaseError::cannotOpen;
    }
    const QString path = std::get<RegularFile>(opened).openedPath();
    static QAtomicInteger<quint64> counter;
    const QString connection = QStringLiteral("brenlux-cursor-state-%1").arg(counter.fetchAndAddRelaxed(1));
    CursorTokenRead result = std::monostate {};
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        database.setDatabaseName(cursorDatabaseUri(path));
        if (!database.open()) {
            result = CursorDatabaseError::cannotOpen;
        } else {
            QSqlQuery query(database);
            if (!query.prepare(QStringLiteral("SELECT value FROM ItemTable WHERE key = ? LIMIT 1"))) {
                result = CursorDatabaseError::cannotQuery;
            } else {
                query.addBindValue(QStringLiteral("cursorAuth/accessToken"));
                if (!query.exec()) {
                    result = CursorDatabaseError::cannotQuery;
                } else if (query.next() && !query.value(0).isNull()) {
                    const QString token = trimmedToken(query.value(0).toString());
                    if (!token.isEmpty()) {
                        result = token;
                    }
                }
            }
            query.finish();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

NetworkCursorUsageFetcher::NetworkCursorUsageFetcher(QUrl host, std::chrono::milliseconds timeout)
    : m_host(std::move(host))
    , m_timeout(timeout)
{
}

std::optional<QUrl> NetworkCursorUsageFetcher::usageURL(const QString& userID) const
{
    QUrl url = m_host.resolved(QUrl(QStringLiteral("/api/usage")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("user"), QString::fromLatin1(QUrl::toPercentEncoding(userID)));
    url.setQuery(query);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

std::optional<UsageHttpRequest> NetworkCursorUsageFetcher::request(const QString& accessToken,
                                                                   const QString& userID) const
{
    const auto url = usageURL(userID);
    if (!url) {
        return std::nullopt;
    }
    UsageHttpRequest request;
    request.url = *url;
    request.timeout = m_timeout;
    request.headers.append(
        {QByteArrayLiteral("Cookie"), "WorkosCursorSessionToken=" + userID.toUtf8() + "%3A%3A" + accessToken.toUtf8()});
    request.headers.append({QByteArrayLiteral("User-Agent"), QByteArrayLiteral("Brenlux")});
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    return request;
}

QCoro::Task<UsageFetchResult> NetworkCursorUsageFetcher::fetch(QString accessToken, QString userID)
{
    auto built = request(accessToken, userID);
    if (!built || !isSafeHeaderValue(accessToken) || !isSafeHeaderValue(userID)) {
        co_return UsageFetchResult::failed();
    }
    const UsageHttpResponse response = co_await m_client.send(std::move(*built));
    qCDebug(lcUsageHttp) << "Cursor usage answered with status" << response.status;
    co_return toFetchResult(response, SuccessStatuses::exactly200);
}

CursorUsageController::CursorUsageController(FolderBookmarkStore store, std::shared_ptr<CursorUsageFetching> fetcher,
                                             const Clock& clock, QObject* parent, CursorTokenReader readToken)
    : FolderUsageController(std::move(store), clock, QStringLiteral("globalStorage"), parent)
    , m_fetcher(std::move(fetcher))
    , m_readToken(std::move(readToken))
{
    start();
}

QString CursorUsageController::defaultFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = userHomeFolder() + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + QStringLiteral("/Cursor/User/globalStorage"));
}

QString CursorUsageController::chooseFolderMessage() const
{
    return tr("Choose the folder named globalStorage inside Cursor's User folder.");
}

void CursorUsageController::showState(FolderUsageState state)
{
    setReading(CursorUsageReading::of(folderUsageKind<CursorUsageReading::Kind>(state)));
}

void CursorUsageController::showAnswer(const QByteArray& body, const QDateTime& checkedAt)
{
    setReading(CursorUsageReading::parse(body, checkedAt));
}

QCoro::Task<std::optional<FolderUsageController::Fetch>> CursorUsageController::readSignIn(QString folder)
{
    using Kind = CursorUsageReading::Kind;
    QPointer<CursorUsageController> self(this);
    auto work = [readToken = m_readToken, folder] { return readToken(folder); };
    auto task = usageQueue().run(std::move(work));
    const CursorTokenRead read = co_await std::move(task);
    if (!self || self->folder() != folder) {
        co_return std::nullopt;
    }
    if (std::holds_alternative<CursorDatabaseError>(read)) {
        self->setReading(CursorUsageReading::of(Kind::folderUnavailable));
        co_return std::nullopt;
    }
    const QString* token = std::get_if<QString>(&read);
    const auto credentials = token ? CursorAuth::credentials(*token) : std::nullopt;
    if (!credentials) {
        self->setReading(CursorUsageReading::of(Kind::notSignedIn));
        co_return std::nullopt;
    }
    co_return [fetcher = self->m_fetcher, credentials = *credentials] {
        return fetcher->fetch(credentials.accessToken, credentials.userID);
    };
}

void CursorUsageController::setReading(CursorUsageReading reading)
{
    m_reading = std::move(reading);
    emit readingChanged();
}

} // namespace brenlux
