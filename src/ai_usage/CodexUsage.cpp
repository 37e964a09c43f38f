#include "ai_usage/CodexUsage.h"

#include "ai_usage/CLIUsage.h"
#include "ai_usage/UsageLog.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CodexUsage", text);
}

// A finite JSON number; Booleans and numbers written as text are not numbers here.
std::optional<double> codexNumber(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<QJsonObject> parseObject(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

bool lengthNear(const CodexUsageWindow& window, qint64 minutes)
{
    return window.windowMinutes && std::llabs(*window.windowMinutes - minutes) <= 1;
}

} // namespace

std::optional<CodexUsageWindow> CodexUsageWindow::parse(const QJsonValue& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const auto used = codexNumber(object.value(QLatin1StringView("used_percent")));
    if (!used) {
        return std::nullopt;
    }
    CodexUsageWindow window;
    window.usedPercent = std::clamp(*used, 0.0, 100.0);
    if (const auto seconds = codexNumber(object.value(QLatin1StringView("limit_window_seconds"))); seconds && *seconds > 0) {
        const double minutes = std::ceil(*seconds / 60.0);
        // A length beyond what a minute count can hold is no length.
        if (minutes < 9.2e18) {
            window.windowMinutes = static_cast<qint64>(minutes);
        }
    }
    if (const auto reset = codexNumber(object.value(QLatin1StringView("reset_at"))); reset && *reset > 0 && *reset < 8.64e12) {
        window.resetsAt = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(*reset * 1000.0)), Qt::UTC);
    }
    return window;
}

CodexUsageReading CodexUsageReading::parse(const QByteArray& body, const QDateTime& checkedAt)
{
    const auto root = parseObject(body);
    if (!root) {
        return of(Kind::unavailable);
    }
    const QJsonValue plan = root->value(QLatin1StringView("plan_type"));
    if (!plan.isString()) {
        return of(Kind::unavailable);
    }
    const QJsonObject limits = root->value(QLatin1StringView("rate_limit")).toObject();
    std::vector<CodexUsageWindow> windows;
    for (const char* key : {"primary_window", "secondary_window"}) {
        if (auto window = CodexUsageWindow::parse(limits.value(QLatin1StringView(key)))) {
            windows.push_back(*window);
        }
    }

    std::optional<CodexUsageWindow> session;
    std::optional<CodexUsageWindow> weekly;
    std::vector<CodexUsageWindow> unmatched;
    for (const auto& window : windows) {
        if (!session && lengthNear(window, 300)) {
            session = window;
        } else if (!weekly && lengthNear(window, 10'080)) {
            weekly = window;
        } else if (!window.windowMinutes || (!lengthNear(window, 300) && !lengthNear(window, 10'080))) {
            unmatched.push_back(window);
        }
    }
    if (!session && !unmatched.empty()) {
        session = unmatched[0];
    }
    if (!weekly && unmatched.size() >= 2) {
        weekly = unmatched[1];
    }
    return reported(session, weekly, plan.toString(), checkedAt);
}

QString capitalizedWords(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            result += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            result += c;
            wordStart = true;
        }
    }
    return result;
}

QString codexFiveHourTitle()
{
    return tr("5-hour limit");
}

QString codexWeeklyTitle()
{
    return tr("Weekly limit");
}

QString codexResetText(const std::optional<CodexUsageWindow>& window, const QDateTime& now,
                       const UsageCalendar& calendar)
{
    if (!window || !window->resetsAt) {
        return {};
    }
    return resetsText(*window->resetsAt, now, calendar);
}

QString CodexUsageReading::statusText() const
{
    switch (kind) {
    case Kind::reported:
        if (session) {
            return tr("5-hour limit: %1 used (%2)")
                .arg(usagePercentText(session->usedPercent / 100.0), capitalizedWords(plan));
        }
        return tr("Connected (%1)").arg(capitalizedWords(plan));
    case Kind::notConnected:
        return tr("Not connected");
    case Kind::folderUnavailable:
        return tr("Can't open the folder: connect again");
    case Kind::notSignedIn:
        return tr("Sign in to Codex first");
    case Kind::apiKeyOnly:
        return tr("Codex uses an API key: no plan limits");
    case Kind::signInExpired:
        return tr("Sign in to Codex again");
    case Kind::checking:
        return tr("Checking\u2026");
    case Kind::unavailable:
        return tr("Usage unavailable right now");
    }
    return {};
}

std::optional<UsageRing> CodexUsageReading::usageRing(const QDateTime& now, AIRingWindow window,
                                                      const UsageCalendar& calendar) const
{
    if (kind == Kind::notConnected) {
        return std::nullopt;
    }
    UsageRing ring;
    ring.id = QStringLiteral("live.ring.codex");
    ring.logo = {QStringLiteral("icon/openai"), QSizeF(17, 18)};
    ring.accent = RingAccent::yellow;
    AIUsageDetails details;
    details.serviceName = QStringLiteral("Codex");
    details.sessionTitle = codexFiveHourTitle();
    details.weeklyTitle = codexWeeklyTitle();
    if (kind != Kind::reported) {
        ring.isUnknown = true;
        details.lastUsed = statusText();
        details.statusOnly = true;
        ring.details = details;
        return ring;
    }
    const auto& preferred = window == AIRingWindow::weekly ? weekly : session;
    const auto& other = window == AIRingWindow::weekly ? session : weekly;
    const auto& shown = preferred ? preferred : other;
    ring.fraction = shown ? shown->usedPercent / 100.0 : 0;
    ring.isUnknown = !shown.has_value();
    details.sessionResets = codexResetText(session, now, calendar);
    details.weeklyUsed = weekly ? std::optional(weekly->usedPercent / 100.0) : std::nullopt;
    details.weeklyResets = codexResetText(weekly, now, calendar);
    details.lastUsed = checkedAtText(checkedAt, now, calendar);
    details.statusOnly = false;
    details.sessionUsed.emplace(session ? std::optional(session->usedPercent / 100.0) : std::nullopt);
    ring.details = details;
    return ring;
}

namespace CodexAuth {

Status read(const QByteArray& bytes)
{
    const auto root = parseObject(bytes);
    if (!root) {
        return {};
    }
    const QJsonObject tokens = root->value(QLatin1StringView("tokens")).toObject();
    const QJsonValue token = tokens.value(QLatin1StringView("access_token"));
    if (token.isString() && !token.toString().isEmpty()) {
        Credentials credentials {token.toString(), std::nullopt};
        const QJsonValue account = tokens.value(QLatin1StringView("account_id"));
        if (account.isString() && !account.toString().isEmpty()) {
            credentials.accountID = account.toString();
        }
        // Both go into header fields: a value that could break out of its field is no sign-in.
        if (!isSafeHeaderValue(credentials.accessToken)
            || (credentials.accountID && !isSafeHeaderValue(*credentials.accountID))) {
            return {};
        }
        return {Status::Kind::signedIn, credentials};
    }
    const QJsonValue apiKey = root->value(QLatin1StringView("OPENAI_API_KEY"));
    if (apiKey.isString() && !apiKey.toString().isEmpty()) {
        return {Status::Kind::apiKeyOnly, {}};
    }
    return {};
}

} // namespace CodexAuth

NetworkCodexUsageFetcher::NetworkCodexUsageFetcher(QUrl host, std::chrono::milliseconds timeout)
    : m_host(std::move(host))
    , m_timeout(timeout)
{
}

UsageHttpRequest NetworkCodexUsageFetcher::request(const QString& accessToken,
                                                   const std::optional<QString>& accountID) const
{
    UsageHttpRequest request;
    request.url = m_host.resolved(QUrl(QStringLiteral("/backend-api/wham/usage")));
    request.timeout = m_timeout;
    request.headers.append({"Authorization", "Bearer " + accessToken.toUtf8()});
    if (accountID) {
        request.headers.append({"ChatGPT-Account-Id", accountID->toUtf8()});
    }
    request.headers.append({QByteArrayLiteral("User-Agent"), QByteArrayLiteral("Brenlux")});
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    return request;
}

QCoro::Task<UsageFetchResult> NetworkCodexUsageFetcher::fetch(QString accessToken, std::optional<QString> accountID)
{
    if (!isSafeHeaderValue(accessToken) || (accountID && !isSafeHeaderValue(*accountID))) {
        co_return UsageFetchResult::unauthorized();
    }
    const UsageHttpResponse response = co_await m_client.send(request(accessToken, accountID));
    qCDebug(lcUsageHttp) << "Codex usage answered with status" << response.status;
    co_return toFetchResult(response, SuccessStatuses::exactly200);
}

CodexUsageController::CodexUsageController(FolderBookmarkStore store, std::shared_ptr<CodexUsageFetching> fetcher,
                                           const Clock& clock, QObject* parent)
    : FolderUsageController(std::move(store), clock, QStringLiteral(".codex"), parent)
    , m_fetcher(std::move(fetcher))
{
    start();
}

QString CodexUsageController::defaultFolder()
{
    return userHomeFolder() + QStringLiteral("/.codex");
}

QString CodexUsageController::chooseFolderMessage() const
{
    return tr("Choose the folder named .codex in your home folder.");
}

void CodexUsageController::showState(FolderUsageState state)
{
    setReading(CodexUsageReading::of(folderUsageKind<CodexUsageReading::Kind>(state)));
}

void CodexUsageController::showAnswer(const QByteArray& body, const QDateTime& checkedAt)
{
    setReading(CodexUsageReading::parse(body, checkedAt));
}

QCoro::Task<std::optional<FolderUsageController::Fetch>> CodexUsageController::readSignIn(QString folder)
{
    using Kind = CodexUsageReading::Kind;
    const auto read = readSmallFile(folder + QStringLiteral("/auth.json"), kMaxAuthFileBytes);
    if (std::holds_alternative<FileReadError>(read)) {
        setReading(CodexUsageReading::of(Kind::folderUnavailable));
        co_return std::nullopt;
    }
    if (std::holds_alternative<std::monostate>(read)) {
        setReading(CodexUsageReading::of(Kind::notSignedIn));
        co_return std::nullopt;
    }
    const CodexAuth::Status status = CodexAuth::read(std::get<QByteArray>(read));
    if (status.kind == CodexAuth::Status::Kind::signedOut) {
        setReading(CodexUsageReading::of(Kind::notSignedIn));
        co_return std::nullopt;
    }
    if (status.kind == CodexAuth::Status::Kind::apiKeyOnly) {
        setReading(CodexUsageReading::of(Kind::apiKeyOnly));
        co_return std::nullopt;
    }
    co_return [fetcher = m_fetcher, credentials = status.credentials] {
        return fetcher->fetch(credentials.accessToken, credentials.accountID);
    };
}

void CodexUsageController::setReading(CodexUsageReading reading)
{
    m_reading = std::move(reading);
    emit readingChanged();
}

} // namespace brenlux
