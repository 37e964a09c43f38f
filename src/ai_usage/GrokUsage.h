#pragma once

#include "ai_usage/CLITool.h"
#include "ai_usage/CLIUsage.h"

#include <QJsonObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace brenlux {

// The Grok tool's credentials file, "auth.json": one stored sign-in per issuer key.
namespace GrokAuth {

struct Session {
    QString accessToken; // never empty
    std::optional<QString> userID;
    std::optional<QString> email;
    std::optional<QDateTime> expiresAt;

    bool operator==(const Session&) const = default;
};

struct Read {
    enum class Kind { ok, missing, invalid };
    Kind kind = Kind::missing;
    Session session; // for `ok`

    bool operator==(const Read&) const = default;
};

// The xAI sign-in issuer that names the tool's own sign-ins.
inline constexpr const char* kIssuer = "https://auth.x.ai";

// True for the issuer itself and for keys that start with the issuer followed by "::".
bool isIssuerKey(const QString& key);

// The session to use: the first issuer sign-in (in key order) that does not expire within 300 s,
// else the first issuer sign-in at all; without issuer keys, the first other usable sign-in.
Read read(const std::optional<QByteArray>& data, const QDateTime& now);

} // namespace GrokAuth

// The billing object of a credits answer: its "config" object, else the answer itself when it holds
// a billing member.
std::optional<QJsonObject> grokBillingObject(const QByteArray& body);
// The "val" of an amount object; none for anything else (a bare number included).
std::optional<double> grokAmount(const QJsonValue& value);
std::optional<QDateTime> grokResetDate(const QJsonObject& billing);
bool grokAmountsRuleOutCredits(const QJsonObject& billing);
bool grokIsWeeklyBillingPeriod(const QJsonObject& billing);
// "Weekly credits": the credit share used, or 0 % in a weekly period without other limits.
std::optional<CLIUsageWindow> grokCreditsWindow(const QJsonObject& billing);
// "Monthly limit": the amount used of the monthly limit.
std::optional<CLIUsageWindow> grokMonthlyWindow(const QJsonObject& billing);
// The e-mail (else "Grok account"), followed by the subscription tier in parentheses when there is one.
QString grokAccountLabel(const QJsonObject& billing, const GrokAuth::Session& session);

// Reads the Grok tool's credit and spending state from its billing service.
class GrokUsageProvider final : public CLIUsageProvider {
public:
    static QUrl defaultHost() { return QUrl(QStringLiteral("https://cli-chat-proxy.grok.com")); }
    // The Grok tool's name, ring, sign-in and settings texts.
    static CLITool tool();

    GrokUsageProvider(QString home, std::shared_ptr<CLIFileReading> files, std::shared_ptr<CLIUsageHTTP> http,
                      QUrl host = defaultHost());

    // The folder from "GROK_HOME", else ".grok" in the user's home folder.
    static QString defaultHome();

    QCoro::Task<CLIUsageReading> usage(QDateTime now) override;
    UsageHttpRequest grokBillingRequest(const QUrl& endpoint, const GrokAuth::Session& session) const;

    QUrl creditsEndpoint() const;
    QUrl billingEndpoint() const;

private:
    QString m_home;
    std::shared_ptr<CLIFileReading> m_files;
    std::shared_ptr<CLIUsageHTTP> m_http;
    QUrl m_host;
};

} // namespace brenlux
