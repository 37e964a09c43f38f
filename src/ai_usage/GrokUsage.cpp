#include "ai_usage/GrokUsage.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

std::optional<QString> optionalText(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

QString trimmedSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool expiresSoon(const GrokAuth::Session& session, const QDateTime& now)
{
    return session.expiresAt && *session.expiresAt <= now.addSecs(300);
}

const char* const kBillingMembers[] = {"creditUsagePercent", "currentPeriod", "billingPeriodStart",
                                       "billingPeriodEnd",   "subscriptionTier", "monthlyLimit",
                                       "used",               "onDemandCap",    "onDemandUsed",
                                       "prepaidBalance"};

} // namespace

namespace GrokAuth {

bool isIssuerKey(const QString& key)
{
    const QString issuer = QString::fromLatin1(kIssuer);
    return key == issuer || key.startsWith(issuer + QStringLiteral("::"));
}

Read read(const std::optional<QByteArray>& data, const QDateTime& now)
{
    if (!data) {
        return {Read::Kind::missing, {}};
    }
    const auto root = cliJSONObject(*data);
    if (!root) {
        return {Read::Kind::invalid, {}};
    }
    QStringList keys = root->keys();
    std::sort(keys.begin(), keys.end());
    bool sawIssuer = false;
    std::optional<Session> issuerFallback;
    std::optional<Session> otherFallback;
    for (const QString& key : keys) {
        const bool issuer = isIssuerKey(key);
        sawIssuer = sawIssuer || issuer;
        const QJsonValue value = root->value(key);
        if (!value.isObject()) {
            continue;
        }
        const QJsonObject entry = value.toObject();
        const QJsonValue token = entry.value(QLatin1StringView("key"));
        if (!token.isString() || token.toString().isEmpty()) {
            continue;
        }
        Session session {token.toString(), optionalText(entry.value(QLatin1StringView("user_id"))),
                         optionalText(entry.value(QLatin1StringView("email"))),
                         cliDate(entry.value(QLatin1StringView("expires_at")))};
        // Both travel in header fields: values that could break out of them make no session.
        if (!isSafeHeaderValue(session.accessToken) || (session.userID && !isSafeHeaderValue(*session.userID))) {
            continue;
        }
        if (issuer) {
            if (!expiresSoon(session, now)) {
                return {Read::Kind::ok, session};
            }
            if (!issuerFallback) {
                issuerFallback = session;
            }
        } else if (!otherFallback) {
            otherFallback = session;
        }
    }
    if (issuerFallback) {
        return {Read::Kind::ok, *issuerFallback};
    }
    if (sawIssuer || !otherFallback) {
        return {Read::Kind::missing, {}};
    }
    return {Read::Kind::ok, *otherFallback};
}

} // namespace GrokAuth

std::optional<QJsonObject> grokBillingObject(const QByteArray& body)
{
    const auto root = cliJSONObject(body);
    if (!root) {
        return std::nullopt;
    }
    const QJsonValue config = root->value(QLatin1StringView("config"));
    if (config.isObject()) {
        return config.toObject();
    }
    for (const char* member : kBillingMembers) {
        if (root->contains(QLatin1StringView(member))) {
            return root;
        }
    }
    return std::nullopt;
}

std::optional<double> grokAmount(const QJsonValue& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    return cliNumber(value.toObject().value(QLatin1StringView("val")));
}

std::optional<QDateTime> grokResetDate(const QJsonObject& billing)
{
    const QJsonValue period = billing.value(QLatin1StringView("currentPeriod"));
    if (period.isObject()) {
        if (auto end = cliDate(period.toObject().value(QLatin1StringView("end")))) {
            return end;
        }
    }
    return cliDate(billing.value(QLatin1StringView("billingPeriodEnd")));
}

bool grokAmountsRuleOutCredits(const QJsonObject& billing)
{
    const auto amount = [&](const char* name) { return grokAmount(billing.value(QLatin1StringView(name))); };
    const auto cap = amount("onDemandCap");
    if (cap && *cap == 0) {
        const auto onDemandUsed = amount("onDemandUsed");
        const auto used = amount("used");
        return (onDemandUsed && *onDemandUsed > 0) || (used && *used > 0);
    }
    for (const char* name : {"onDemandCap", "onDemandUsed", "prepaidBalance", "monthlyLimit", "used"}) {
        if (const auto value = amount(name); value && *value == 0) {
            return true;
        }
    }
    return false;
}

bool grokIsWeeklyBillingPeriod(const QJsonObject& billing)
{
    const QJsonValue periodValue = billing.value(QLatin1StringView("currentPeriod"));
    if (!periodValue.isObject()) {
        return false;
    }
    const QJsonObject period = periodValue.toObject();
    if (period.value(QLatin1StringView("type")).toString() != QLatin1StringView("USAGE_PERIOD_TYPE_WEEKLY")) {
        return false;
    }
    const auto start = cliDate(period.value(QLatin1StringView("start")));
    const auto end = cliDate(period.value(QLatin1StringView("end")));
    const auto billingStart = cliDate(billing.value(QLatin1StringView("billingPeriodStart")));
    const auto billingEnd = cliDate(billing.value(QLatin1StringView("billingPeriodEnd")));
    return start && end && billingStart == start && billingEnd == end;
}

std::optional<CLIUsageWindow> grokMonthlyWindow(const QJsonObject& billing)
{
    const auto limit = grokAmount(billing.value(QLatin1StringView("monthlyLimit")));
    const auto used = grokAmount(billing.value(QLatin1StringView("used")));
    if (!limit || !used || *limit <= 0) {
        return std::nullopt;
    }
    return CLIUsageWindow {std::clamp(*used / *limit * 100.0, 0.0, 100.0), 43'200, grokResetDate(billing),
                           QCoreApplication::translate("GrokUsage", "Monthly limit")};
}

std::optional<CLIUsageWindow> grokCreditsWindow(const QJsonObject& billing)
{
    const auto weekly = [&](double percent) {
        return CLIUsageWindow {std::clamp(percent, 0.0, 100.0), 10'080, grokResetDate(billing),
                               QCoreApplication::translate("GrokUsage", "Weekly credits")};
    };
    const QLatin1StringView credit("creditUsagePercent");
    if (const auto percent = cliNumber(billing.value(credit))) {
        return weekly(*percent);
    }
    if (billing.contains(credit) || grokAmountsRuleOutCredits(billing) || grokMonthlyWindow(billing)) {
        return std::nullopt;
    }
    if (grokIsWeeklyBillingPeriod(billing)) {
        return weekly(0);
    }
    return std::nullopt;
}

QString grokAccountLabel(const QJsonObject& billing, const GrokAuth::Session& session)
{
    QString label = session.email && !session.email->isEmpty()
        ? *session.email
        : QCoreApplication::translate("GrokUsage", "Grok account");
    const QJsonValue tier = billing.value(QLatin1StringView("subscriptionTier"));
    if (tier.isString()) {
        const QString trimmed = trimmedSpacesAndTabs(tier.toString());
        if (!trimmed.isEmpty()) {
            label += QStringLiteral(" (") + trimmed + QLatin1Char(')');
        }
    }
    return label;
}

CLITool GrokUsageProvider::tool()
{
    const QString name = QStringLiteral("Grok");
    return {
        AIService::grok,
        name,
        {QStringLiteral("icon/grok"), QSizeF(16, 15.5)},
        RingAccent::blue,
        {name, CLISignIn::Method::tool(QStringLiteral("grok"), {QStringLiteral("login")}, false),
         QUrl(QStringLiteral("https://x.ai/cli"))},
        QCoreApplication::translate(
            "GrokUsage",
            "Grok's command-line tool keeps your xAI sign-in on this computer. Connect it and Brenlux "
            "shows your plan's weekly credits (or the month's use), as Grok reports them. Not signed in "
            "yet? Sign In opens xAI's sign-in page in your browser."),
        QCoreApplication::translate("GrokUsage", "Grok's command-line tool"),
        {},
    };
}

GrokUsageProvider::GrokUsageProvider(QString home, std::shared_ptr<CLIFileReading> files,
                                     std::shared_ptr<CLIUsageHTTP> http, QUrl host)
    : m_home(std::move(home))
    , m_files(std::move(files))
    , m_http(std::move(http))
    , m_host(std::move(host))
{
}

QString GrokUsageProvider::defaultHome()
{
    return cliHomeFolder(QStringLiteral(".grok"), QStringLiteral("GROK_HOME"));
}

QUrl GrokUsageProvider::creditsEndpoint() const
{
    return m_host.resolved(QUrl(QStringLiteral("/v1/billing?format=credits")));
}

QUrl GrokUsageProvider::billingEndpoint() const
{
    return m_host.resolved(QUrl(QStringLiteral("/v1/billing")));
}

UsageHttpRequest GrokUsageProvider::grokBillingRequest(const QUrl& endpoint, const GrokAuth::Session& session) const
{
    UsageHttpRequest request;
    request.url = endpoint;
    request.timeout = std::chrono::seconds(60);
    request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + session.accessToken.toUtf8()});
    request.headers.append({QByteArrayLiteral("X-XAI-Token-Auth"), QByteArrayLiteral("xai-grok-cli")});
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    if (session.userID && !session.userID->isEmpty()) {
        request.headers.append({QByteArrayLiteral("x-userid"), session.userID->toUtf8()});
    }
    return request;
}

QCoro::Task<CLIUsageReading> GrokUsageProvider::usage(QDateTime now)
{
    using Kind = CLIUsageReading::Kind;
    const GrokAuth::Read auth = GrokAuth::read(m_files->data(m_home + QStringLiteral("/auth.json")), now);
    if (auth.kind == GrokAuth::Read::Kind::missing) {
        co_return CLIUsageReading::of(Kind::notSignedIn);
    }
    if (auth.kind == GrokAuth::Read::Kind::invalid) {
        co_return CLIUsageReading::of(Kind::unavailable);
    }
    const GrokAuth::Session session = auth.session;
    if (expiresSoon(session, now)) {
        co_return CLIUsageReading::of(Kind::signInExpired);
    }
    const CLIHTTPResult credits = co_await m_http->send(grokBillingRequest(creditsEndpoint(), session));
    if (auto stopped = cliFailedCallReading(credits)) {
        co_return *stopped;
    }
    const auto billing = grokBillingObject(credits.body);
    if (!billing) {
        co_return CLIUsageReading::of(Kind::unavailable);
    }
    const QString label = grokAccountLabel(*billing, session);
    std::optional<CLIUsageWindow> window = grokCreditsWindow(*billing);
    if (!window) {
        window = grokMonthlyWindow(*billing);
    }
    if (window) {
        co_return CLIUsageReading::reported(std::nullopt, window, label, now);
    }

    const CLIHTTPResult second = co_await m_http->send(grokBillingRequest(billingEndpoint(), session));
    if (auto stopped = cliFailedCallReading(second)) {
        co_return *stopped;
    }
    const auto root = cliJSONObject(second.body);
    if (!root) {
        co_return CLIUsageReading::of(Kind::unavailable);
    }
    const QJsonValue config = root->value(QLatin1StringView("config"));
    if (auto monthly = grokMonthlyWindow(config.isObject() ? config.toObject() : *root)) {
        co_return CLIUsageReading::reported(std::nullopt, monthly, label, now);
    }
    co_return CLIUsageReading::of(Kind::unavailable);
}

} // namespace brenlux
