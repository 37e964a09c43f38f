#include "ai_usage/GeminiUsage.h"

#include "ai_usage/UsageLog.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace GeminiAuth {

Read read(const std::optional<QByteArray>& data)
{
    if (!data) {
        return {Read::Kind::missing, {}};
    }
    const auto root = cliJSONObject(*data);
    if (!root) {
        return {Read::Kind::invalid, {}};
    }
    const QJsonValue access = root->value(QLatin1StringView("access_token"));
    const QJsonValue refresh = root->value(QLatin1StringView("refresh_token"));
    const auto expiry = cliNumber(root->value(QLatin1StringView("expiry_date")));
    if (!access.isString() || !refresh.isString() || !expiry || std::fabs(*expiry) > 8.64e15) {
        return {Read::Kind::invalid, {}};
    }
    const QDateTime expiresAt = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*expiry), Qt::UTC);
    return {Read::Kind::ok, {access.toString(), refresh.toString(), expiresAt}};
}

} // namespace GeminiAuth

std::optional<QString> GeminiTokenCache::token(const QString& refreshToken, const QDateTime& now) const
{
    QMutexLocker lock(&m_lock);
    if (m_value && m_value->refreshToken == refreshToken && m_value->expiresAt > now.addSecs(60)) {
        return m_value->token;
    }
    return std::nullopt;
}

void GeminiTokenCache::store(const QString& refreshToken, const QString& token, const QDateTime& expiresAt)
{
    QMutexLocker lock(&m_lock);
    m_value = Value {refreshToken, token, expiresAt};
}

CLITool GeminiUsageProvider::tool()
{
    const QString name = QStringLiteral("Gemini");
    return {
        AIService::gemini,
        name,
        {QStringLiteral("icon/gemini"), QSizeF(16, 16)},
        RingAccent::cyan,
        {name, CLISignIn::Method::google(), QUrl(QStringLiteral("https://github.com/google-gemini/gemini-cli"))},
        QCoreApplication::translate(
            "GeminiUsage",
            "Gemini CLI keeps your Google sign-in on this computer. Connect it and Brenlux shows the "
            "busiest model's quota, as Gemini reports it. Not signed in yet? Sign In opens Google's "
            "sign-in page in your browser, and Gemini CLI is signed in too."),
        QCoreApplication::translate("GeminiUsage", "Gemini CLI"),
        QCoreApplication::translate(
            "GeminiUsage",
            "Uses the sign-in issued to Gemini CLI, not to Brenlux, and renews it with Gemini CLI's "
            "own app credentials, as other tools built on Gemini CLI do. It may stop working when "
            "Google updates Gemini CLI. Connect only if you accept that."),
    };
}

GeminiUsageProvider::GeminiUsageProvider(QString credentialsPath, std::shared_ptr<CLIFileReading> files,
                                         std::shared_ptr<CLIUsageHTTP> http, ClientFinder client,
                                         std::shared_ptr<GeminiTokenCache> cache, GeminiEndpoints endpoints)
    : m_credentialsPath(std::move(credentialsPath))
    , m_files(std::move(files))
    , m_http(std::move(http))
    , m_client(std::move(client))
    , m_cache(std::move(cache))
    , m_endpoints(std::move(endpoints))
{
}

QString GeminiUsageProvider::defaultCredentialsPath()
{
    return userHomeFolder() + QStringLiteral("/.gemini/oauth_creds.json");
}

UsageHttpRequest GeminiUsageProvider::refreshRequest(const GeminiOAuthClient& client, const QString& refreshToken) const
{
    UsageHttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = m_endpoints.token;
    request.timeout = std::chrono::seconds(60);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")});
    request.body = oauthFormBody({{QStringLiteral("client_id"), client.id},
                                  {QStringLiteral("client_secret"), client.secret},
                                  {QStringLiteral("refresh_token"), refreshToken},
                                  {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}});
    return request;
}

namespace {

UsageHttpRequest codeAssistRequest(const QUrl& host, const char* method, const QString& token, const QJsonObject& body)
{
    UsageHttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = host.resolved(QUrl(QStringLiteral("/v1internal:") + QLatin1StringView(method)));
    request.timeout = std::chrono::seconds(60);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()});
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request;
}

} // namespace

UsageHttpRequest GeminiUsageProvider::loadCodeAssistRequest(const QString& token) const
{
    const QJsonObject metadata {{QStringLiteral("ideType"), QStringLiteral("GEMINI_CLI")},
                                {QStringLiteral("pluginType"), QStringLiteral("GEMINI")}};
    return codeAssistRequest(m_endpoints.codeAssist, "loadCodeAssist", token,
                             QJsonObject {{QStringLiteral("metadata"), metadata}});
}

UsageHttpRequest GeminiUsageProvider::quotaRequest(const QString& token, const QString& project) const
{
    return codeAssistRequest(m_endpoints.codeAssist, "retrieveUserQuota", token,
                             QJsonObject {{QStringLiteral("project"), project}});
}

std::optional<GeminiUsageProvider::Refreshed> GeminiUsageProvider::parseRefresh(const QByteArray& body)
{
    const auto root = cliJSONObject(body);
    if (!root) {
        return std::nullopt;
    }
    const QJsonValue token = root->value(QLatin1StringView("access_token"));
    if (!token.isString() || token.toString().isEmpty() || !isSafeHeaderValue(token.toString())) {
        return std::nullopt;
    }
    double expiresIn = cliNumber(root->value(QLatin1StringView("expires_in"))).value_or(3600);
    // A lifetime beyond any date counts as the usual hour.
    if (std::fabs(expiresIn) > 1e11) {
        expiresIn = 3600;
    }
    return Refreshed {token.toString(), expiresIn};
}

std::optional<QString> GeminiUsageProvider::parseProject(const QByteArray& body)
{
    const auto root = cliJSONObject(body);
    if (!root) {
        return std::nullopt;
    }
    const QJsonValue project = root->value(QLatin1StringView("cloudaicompanionProject"));
    if (!project.isString() || project.toString().isEmpty()) {
        return std::nullopt;
    }
    return project.toString();
}

QString GeminiUsageProvider::modelTitle(const QString& modelID)
{
    static const QList<QPair<QString, QString>> titles {
        {QStringLiteral("gemini-3.1-pro"), QStringLiteral("3.1 Pro")},
        {QStringLiteral("gemini-3.1-flash"), QStringLiteral("3.1 Flash")},
        {QStringLiteral("gemini-3.1-flash-lite"), QStringLiteral("3.1 Flash Lite")},
        {QStringLiteral("gemini-3.0-pro"), QStringLiteral("3.0 Pro")},
        {QStringLiteral("gemini-3.0-flash"), QStringLiteral("3.0 Flash")},
        {QStringLiteral("gemini-2.5-pro"), QStringLiteral("Pro")},
        {QStringLiteral("gemini-2.5-flash"), QStringLiteral("Flash")},
        {QStringLiteral("gemini-2.5-flash-lite"), QStringLiteral("Flash Lite")},
        {QStringLiteral("gemini-2.0-pro"), QStringLiteral("2.0 Pro")},
        {QStringLiteral("gemini-2.0-flash"), QStringLiteral("2.0 Flash")},
        {QStringLiteral("gemini-2.0-flash-lite"), QStringLiteral("2.0 Flash Lite")},
    };
    for (const auto& [id, title] : titles) {
        if (id == modelID) {
            return title;
        }
    }
    QString rest = modelID;
    if (modelID.toLower().startsWith(QLatin1StringView("gemini-"))) {
        rest = modelID.mid(7);
    }
    QStringList words;
    for (const QString& piece : rest.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        words.append(piece.left(1).toUpper() + piece.mid(1));
    }
    return words.join(QLatin1Char(' '));
}

std::optional<CLIUsageWindow> GeminiUsageProvider::quotaWindow(const QJsonObject& bucket)
{
    const auto remaining = cliNumber(bucket.value(QLatin1StringView("remainingFraction")));
    const QJsonValue reset = bucket.value(QLatin1StringView("resetTime"));
    const QJsonValue model = bucket.value(QLatin1StringView("modelId"));
    if (!remaining || !reset.isString() || !model.isString()) {
        return std::nullopt;
    }
    CLIUsageWindow window;
    window.usedPercent = std::clamp(std::round((1.0 - *remaining) * 100.0), 0.0, 100.0);
    window.minutes = 60;
    window.resetsAt = cliDate(reset);
    window.title = QCoreApplication::translate("GeminiUsage", "%1 quota").arg(modelTitle(model.toString()));
    return window;
}

std::optional<CLIUsageWindow> GeminiUsageProvider::busiestWindow(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    QJsonArray buckets;
    const auto allObjects = [](const QJsonArray& array) {
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& value) { return value.isObject(); });
    };
    if (document.isArray() && allObjects(document.array())) {
        buckets = document.array();
    } else if (document.isObject()) {
        const QJsonValue value = document.object().value(QLatin1StringView("buckets"));
        if (value.isArray() && allObjects(value.toArray())) {
            buckets = value.toArray();
        }
    }
    std::optional<CLIUsageWindow> busiest;
    for (const QJsonValue& bucket : buckets) {
        const auto window = quotaWindow(bucket.toObject());
        if (window && (!busiest || window->usedPercent > busiest->usedPercent)) {
            busiest = window;
        }
    }
    return busiest;
}

QCoro::Task<std::optional<QString>> GeminiUsageProvider::refresh(GeminiAuth::Credentials credentials, QDateTime now)
{
    if (credentials.refreshToken.isEmpty()) {
        co_return std::nullopt;
    }
    const auto client = m_client ? m_client() : std::nullopt;
    if (!client) {
        co_return std::nullopt;
    }
    const CLIHTTPResult result = co_await m_http->send(refreshRequest(*client, credentials.refreshToken));
    if (result.kind != CLIHTTPResult::Kind::body) {
        qCInfo(lcUsageHttp) << "Gemini token refresh was not answered with a token";
        co_return std::nullopt;
    }
    const auto refreshed = parseRefresh(result.body);
    if (!refreshed) {
        co_return std::nullopt;
    }
    const QDateTime expiresAt = now.addMSecs(static_cast<qint64>(std::llround(refreshed->expiresIn * 1000.0)));
    m_cache->store(credentials.refreshToken, refreshed->token, expiresAt);
    co_return refreshed->token;
}

QCoro::Task<GeminiUsageProvider::QuotaResult> GeminiUsageProvider::readQuota(QString token, QDateTime now)
{
    const CLIHTTPResult load = co_await m_http->send(loadCodeAssistRequest(token));
    if (load.kind == CLIHTTPResult::Kind::unauthorized) {
        co_return QuotaResult {Quota::unauthorized, {}};
    }
    if (load.kind == CLIHTTPResult::Kind::failed) {
        co_return QuotaResult {Quota::failed, {}};
    }
    const auto project = parseProject(load.body);
    if (!project) {
        co_return QuotaResult {Quota::failed, {}};
    }
    const CLIHTTPResult quota = co_await m_http->send(quotaRequest(token, *project));
    if (quota.kind == CLIHTTPResult::Kind::unauthorized) {
        co_return QuotaResult {Quota::unauthorized, {}};
    }
    if (quota.kind == CLIHTTPResult::Kind::failed) {
        co_return QuotaResult {Quota::failed, {}};
    }
    const auto window = busiestWindow(quota.body);
    if (!window) {
        co_return QuotaResult {Quota::failed, {}};
    }
    co_return QuotaResult {Quota::reading, CLIUsageReading::reported(window, std::nullopt, std::nullopt, now)};
}

QCoro::Task<CLIUsageReading> GeminiUsageProvider::usage(QDateTime now)
{
    using Kind = CLIUsageReading::Kind;
    const GeminiAuth::Read auth = GeminiAuth::read(m_files->data(m_credentialsPath));
    if (auth.kind == GeminiAuth::Read::Kind::missing) {
        co_return CLIUsageReading::of(Kind::notSignedIn);
    }
    if (auth.kind == GeminiAuth::Read::Kind::invalid) {
        co_return CLIUsageReading::of(Kind::unavailable);
    }
    const GeminiAuth::Credentials credentials = auth.credentials;

    std::optional<QString> token;
    if (credentials.expiresAt > now) {
        token = credentials.accessToken;
    } else {
        token = m_cache->token(credentials.refreshToken, now);
        if (!token) {
            token = co_await refresh(credentials, now);
        }
    }
    // A token that could break out of its header field is no sign-in.
    if (!token || !isSafeHeaderValue(*token)) {
        co_return CLIUsageReading::of(Kind::signInExpired);
    }

    const QuotaResult first = co_await readQuota(*token, now);
    if (first.kind == Quota::reading) {
        co_return first.reading;
    }
    if (first.kind == Quota::failed) {
        co_return CLIUsageReading::of(Kind::unavailable);
    }
    // Refused: one forced refresh (the cache is not asked), then one more pass.
    const auto fresh = co_await refresh(credentials, now);
    if (!fresh) {
        co_return CLIUsageReading::of(Kind::signInExpired);
    }
    const QuotaResult second = co_await readQuota(*fresh, now);
    switch (second.kind) {
    case Quota::reading:
        co_return second.reading;
    case Quota::unauthorized:
        co_return CLIUsageReading::of(Kind::signInExpired);
    case Quota::failed:
        break;
    }
    co_return CLIUsageReading::of(Kind::unavailable);
}

} // namespace brenlux
