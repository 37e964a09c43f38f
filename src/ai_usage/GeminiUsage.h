#pragma once

#include "ai_usage/CLITool.h"
#include "ai_usage/CLIUsage.h"
#include "ai_usage/GeminiOAuthClient.h"

#include <QJsonObject>
#include <QMutex>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

// The Gemini tool's credentials file as the usage reader needs it.
namespace GeminiAuth {

struct Credentials {
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;

    bool operator==(const Credentials&) const = default;
};

struct Read {
    enum class Kind { ok, missing, invalid };
    Kind kind = Kind::missing;
    Credentials credentials; // for `ok`

    bool operator==(const Read&) const = default;
};

// "access_token" and "refresh_token" as texts and "expiry_date" (milliseconds since 1970) as a
// number or numeric text; none of the file is `missing`, anything else that does not qualify `invalid`.
Read read(const std::optional<QByteArray>& data);

} // namespace GeminiAuth

// The last access token obtained by a refresh, kept in memory only and shared by every reader.
class GeminiTokenCache {
public:
    // The cached token when it was obtained for `refreshToken` and has more than 60 s left.
    std::optional<QString> token(const QString& refreshToken, const QDateTime& now) const;
    void store(const QString& refreshToken, const QString& token, const QDateTime& expiresAt);

private:
    struct Value {
        QString refreshToken;
        QString token;
        QDateTime expiresAt;
    };
    mutable QMutex m_lock;
    std::optional<Value> m_value;
};

// Where the Gemini reader sends its requests.
struct GeminiEndpoints {
    QUrl token = googleTokenEndpoint();
    QUrl codeAssist = geminiCodeAssistHost();
};

// Reads the Gemini plan quota: the busiest model's share of its quota as a session window.
class GeminiUsageProvider final : public CLIUsageProvider {
public:
    using ClientFinder = std::function<std::optional<GeminiOAuthClient>()>;

    // Gemini CLI's name, ring, sign-in and settings texts.
    static CLITool tool();

    GeminiUsageProvider(QString credentialsPath, std::shared_ptr<CLIFileReading> files,
                        std::shared_ptr<CLIUsageHTTP> http, ClientFinder client,
                        std::shared_ptr<GeminiTokenCache> cache, GeminiEndpoints endpoints = GeminiEndpoints());

    // ".gemini/oauth_creds.json" in the user's home folder.
    static QString defaultCredentialsPath();

    QCoro::Task<CLIUsageReading> usage(QDateTime now) override;
    // A new access token for the credentials' refresh token, stored in the cache; none on failure.
    QCoro::Task<std::optional<QString>> refresh(GeminiAuth::Credentials credentials, QDateTime now);

    UsageHttpRequest refreshRequest(const GeminiOAuthClient& client, const QString& refreshToken) const;
    UsageHttpRequest loadCodeAssistRequest(const QString& token) const;
    UsageHttpRequest quotaRequest(const QString& token, const QString& project) const;

    struct Refreshed {
        QString token;
        double expiresIn = 3600;
    };
    static std::optional<Refreshed> parseRefresh(const QByteArray& body);
    static std::optional<QString> parseProject(const QByteArray& body);
    static std::optional<CLIUsageWindow> busiestWindow(const QByteArray& body);
    static std::optional<CLIUsageWindow> quotaWindow(const QJsonObject& bucket);
    static QString modelTitle(const QString& modelID);

private:
    enum class Quota { reading, unauthorized, failed };
    struct QuotaResult {
        Quota kind = Quota::failed;
        CLIUsageReading reading;
    };
    QCoro::Task<QuotaResult> readQuota(QString token, QDateTime now);

    QString m_credentialsPath;
    std::shared_ptr<CLIFileReading> m_files;
    std::shared_ptr<CLIUsageHTTP> m_http;
    ClientFinder m_client;
    std::shared_ptr<GeminiTokenCache> m_cache;
    GeminiEndpoints m_endpoints;
};

} // namespace brenlux
