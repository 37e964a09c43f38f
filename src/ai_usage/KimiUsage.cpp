#include "ai_usage/KimiUsage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

// Whole minutes that a window length may have; longer ones count as no length.
constexpr double kMaxMinutes = 9.0e15;

} // namespace

KimiCredentials kimiCredentials(const std::optional<QByteArray>& data, const QDateTime& now)
{
    using Kind = KimiCredentials::Kind;
    if (!data) {
        return {Kind::missing, {}};
    }
    const auto root = cliJSONObject(*data);
    if (!root) {
        return {Kind::unusable, {}};
    }
    const QJsonValue token = root->value(QLatin1StringView("access_token"));
    // The token goes into a header field: one that could break out of it is unusable.
    if (!token.isString() || token.toString().isEmpty() || !isSafeHeaderValue(token.toString())) {
        return {Kind::unusable, {}};
    }
    const QJsonValue expires = root->value(QLatin1StringView("expires_at"));
    if (!expires.isDouble() || !std::isfinite(expires.toDouble())) {
        return {Kind::expired, {}};
    }
    const double left = expires.toDouble() - static_cast<double>(now.toMSecsSinceEpoch()) / 1000.0;
    if (!(left > 5.0)) {
        return {Kind::expired, {}};
    }
    return {Kind::ok, token.toString()};
}

QString kimiWindowTitle(qint64 minutes)
{
    if (minutes == 10'080) {
        return QCoreApplication::translate("KimiUsage", "Weekly limit");
    }
    if (minutes % 1440 == 0) {
        return QCoreApplication::translate("KimiUsage", "%1-day limit").arg(minutes / 1440);
    }
    if (minutes % 60 == 0) {
        return QCoreApplication::translate("KimiUsage", "%1-hour limit").arg(minutes / 60);
    }
    return QCoreApplication::translate("KimiUsage", "%1-minute limit").arg(minutes);
}

std::optional<CLIUsageWindow> kimiWindow(const QJsonValue& detailValue, qint64 minutes)
{
    if (!detailValue.isObject()) {
        return std::nullopt;
    }
    const QJsonObject detail = detailValue.toObject();
    const auto limit = cliNumber(detail.value(QLatin1StringView("limit")));
    if (!limit || *limit <= 0) {
        return std::nullopt;
    }
    double percent = 0;
    if (const auto used = cliNumber(detail.value(QLatin1StringView("used")))) {
        percent = *used / *limit * 100.0;
    } else if (const auto remaining = cliNumber(detail.value(QLatin1StringView("remaining")))) {
        percent = (*limit - *remaining) / *limit * 100.0;
    } else {
        return std::nullopt;
    }
    percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    CLIUsageWindow window;
    window.usedPercent = percent;
    window.minutes = minutes;
    if (detail.contains(QLatin1StringView("resetTime"))) {
        window.resetsAt = cliDate(detail.value(QLatin1StringView("resetTime")));
    } else if (detail.contains(QLatin1StringView("resetAt"))) {
        window.resetsAt = cliDate(detail.value(QLatin1StringView("resetAt")));
    }
    window.title = kimiWindowTitle(minutes);
    return window;
}

std::optional<qint64> kimiWindowMinutes(const QJsonValue& windowValue)
{
    const QJsonObject window = windowValue.toObject();
    const auto duration = cliNumber(window.value(QLatin1StringView("duration")));
    if (!duration) {
        return std::nullopt;
    }
    const QJsonValue unitValue = window.value(QLatin1StringView("timeUnit"));
    const QString unit = unitValue.isString() ? unitValue.toString().toUpper() : QString();
    double minutes = *duration;
    bool rounded = false;
    if (unit.contains(QLatin1StringView("MINUTE"))) {
        minutes = *duration;
    } else if (unit.contains(QLatin1StringView("HOUR"))) {
        minutes = *duration * 60.0;
    } else if (unit.contains(QLatin1StringView("DAY"))) {
        minutes = *duration * 1440.0;
    } else if (unit.contains(QLatin1StringView("SECOND"))) {
        minutes = std::round(*duration / 60.0);
        rounded = true;
    }
    if (!rounded) {
        minutes = std::trunc(minutes);
    }
    if (!std::isfinite(minutes) || std::fabs(minutes) > kMaxMinutes) {
        return std::nullopt;
    }
    return static_cast<qint64>(minutes);
}

CLIUsageReading kimiReading(const QByteArray& data, const QDateTime& now)
{
    const auto root = cliJSONObject(data);
    if (!root) {
        return CLIUsageReading::of(CLIUsageReading::Kind::unavailable);
    }
    const std::optional<CLIUsageWindow> weekly = kimiWindow(root->value(QLatin1StringView("usage")), 10'080);

    QList<QJsonObject> limits;
    const QJsonValue limitsValue = root->value(QLatin1StringView("limits"));
    if (limitsValue.isArray()) {
        for (const QJsonValue& element : limitsValue.toArray()) {
            if (!element.isObject()) {
                limits.clear();
                break;
            }
            limits.append(element.toObject());
        }
    }

    std::optional<CLIUsageWindow> session;
    for (const QJsonObject& limit : limits) {
        const qint64 minutes = kimiWindowMinutes(limit.value(QLatin1StringView("window"))).value_or(300);
        const auto window = kimiWindow(limit.value(QLatin1StringView("detail")), minutes);
        if (!window) {
            continue;
        }
        const auto distance = [](qint64 m) { return std::fabs(static_cast<double>(m) - 300.0); };
        if (!session || distance(window->minutes) < distance(session->minutes)) {
            session = window;
        }
    }
    if (!session && !weekly) {
        return CLIUsageReading::of(CLIUsageReading::Kind::unavailable);
    }
    return CLIUsageReading::reported(session, weekly, std::nullopt, now);
}

CLITool KimiUsageProvider::tool()
{
    const QString name = QStringLiteral("Kimi");
    return {
        AIService::kimi,
        name,
        {QStringLiteral("icon/kimi"), QSizeF(16, 16)},
        RingAccent::violet,
        {name, CLISignIn::Method::tool(QStringLiteral("kimi"), {QStringLiteral("login")}, true),
         QUrl(QStringLiteral("https://www.kimi.com/code/docs/en/kimi-cli/getting-started.html"))},
        QCoreApplication::translate(
            "KimiUsage",
            "Kimi Code keeps your sign-in on this computer. Connect it and Brenlux shows your plan's "
            "5-hour and weekly limits, as Kimi reports them. Not signed in yet? Sign In opens Kimi's "
            "sign-in page in your browser."),
        QCoreApplication::translate("KimiUsage", "Kimi's command-line tool"),
        {},
    };
}

KimiUsageProvider::KimiUsageProvider(QString home, std::shared_ptr<CLIFileReading> files,
                                     std::shared_ptr<CLIUsageHTTP> http, QUrl host)
    : m_home(std::move(home))
    , m_files(std::move(files))
    , m_http(std::move(http))
    , m_endpoint(host.resolved(QUrl(QStringLiteral("/coding/v1/usages"))))
{
}

QString KimiUsageProvider::defaultHome()
{
    return cliHomeFolder(QStringLiteral(".kimi-code"), QStringLiteral("KIMI_CODE_HOME"));
}

UsageHttpRequest KimiUsageProvider::kimiUsageRequest(const QString& token) const
{
    UsageHttpRequest request;
    request.url = m_endpoint;
    request.timeout = std::chrono::seconds(60);
    request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()});
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    return request;
}

QCoro::Task<CLIUsageReading> KimiUsageProvider::usage(QDateTime now)
{
    using Kind = CLIUsageReading::Kind;
    const auto data = m_files->data(m_home + QStringLiteral("/credentials/kimi-code.json"));
    const KimiCredentials credentials = kimiCredentials(data, now);
    switch (credentials.kind) {
    case KimiCredentials::Kind::missing:
        co_return CLIUsageReading::of(Kind::notSignedIn);
    case KimiCredentials::Kind::unusable:
        co_return CLIUsageReading::of(Kind::unavailable);
    case KimiCredentials::Kind::expired:
        co_return CLIUsageReading::of(Kind::signInExpired);
    case KimiCredentials::Kind::ok:
        break;
    }
    const CLIHTTPResult result = co_await m_http->send(kimiUsageRequest(credentials.accessToken));
    if (auto stopped = cliFailedCallReading(result)) {
        co_return *stopped;
    }
    co_return kimiReading(result.body, now);
}

} // namespace brenlux
