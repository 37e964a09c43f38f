#pragma once

#include "ai_usage/CLITool.h"
#include "ai_usage/CLIUsage.h"

#include <QJsonValue>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace brenlux {

// The access token of Kimi Code's credentials file, or why there is none.
struct KimiCredentials {
    enum class Kind { ok, missing, unusable, expired };
    Kind kind = Kind::missing;
    QString accessToken; // set for `ok`

    bool operator==(const KimiCredentials&) const = default;
};

// The credentials check: a non-empty "access_token" and an "expires_at" (a JSON number of seconds
// since 1970) more than 5 seconds after now.
KimiCredentials kimiCredentials(const std::optional<QByteArray>& data, const QDateTime& now);
// The usage answer's reading: the weekly window of "usage" and the limit closest to 5 hours.
CLIUsageReading kimiReading(const QByteArray& data, const QDateTime& now);
// One window of a detail object; none without a positive limit and a used or remaining amount.
std::optional<CLIUsageWindow> kimiWindow(const QJsonValue& detail, qint64 minutes);
// A limit's length in minutes from its "window" object; none without a usable "duration".
std::optional<qint64> kimiWindowMinutes(const QJsonValue& window);
// "Weekly limit", "N-day limit", "N-hour limit" or "N-minute limit".
QString kimiWindowTitle(qint64 minutes);

// Reads Kimi Code's plan usage with the token the tool keeps in "credentials/kimi-code.json".
class KimiUsageProvider final : public CLIUsageProvider {
public:
    static QUrl defaultHost() { return QUrl(QStringLiteral("https://api.kimi.com")); }
    // Kimi Code's name, ring, sign-in and settings texts.
    static CLITool tool();

    KimiUsageProvider(QString home, std::shared_ptr<CLIFileReading> files, std::shared_ptr<CLIUsageHTTP> http,
                      QUrl host = defaultHost());

    // The folder from "KIMI_CODE_HOME", else ".kimi-code" in the user's home folder.
    static QString defaultHome();

    QCoro::Task<CLIUsageReading> usage(QDateTime now) override;
    UsageHttpRequest kimiUsageRequest(const QString& token) const;

private:
    QString m_home;
    std::shared_ptr<CLIFileReading> m_files;
    std::shared_ptr<CLIUsageHTTP> m_http;
    QUrl m_endpoint;
};

} // namespace brenlux
