#include "tabs/OllamaTabMatcher.h"

#include "core/Log.h"
#include "core/SignalEmission.h"
#include "preferences/PreferenceStore.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>


#include <limits>

BRENLUX_LOG(lcTabSearch, "tab-search")

namespace brenlux {

namespace {

bool isLoopback(const QUrl& url)
{
    if (url.scheme() != QLatin1String("http")) {
        return false;
    }
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace

OllamaTabMatcher::OllamaTabMatcher(std::function<QString()> modelName, QUrl endpoint,
                                   std::chrono::milliseconds timeout)
    : m_modelName(std::move(modelName))
    , m_endpoint(std::move(endpoint))
    , m_timeout(timeout)
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
    m_manager->setCookieJar(nullptr);
    m_manager->setCache(nullptr);
}

OllamaTabMatcher::~OllamaTabMatcher() = default;

QString OllamaTabMatcher::modelName(const PreferenceStore& defaults)
{
    const QVariant value = defaults.object(kModelKey);
    return value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
}

QString OllamaTabMatcher::instructions()
{
    return QStringLiteral("You match browser tabs to a search. Answer only with the numbers of the tabs that are "
                          "about what the search means (its topic or kind of site, not just its words), separated "
                          "by commas, or \"none\".");
}

QString OllamaTabMatcher::prompt(const QString& query, const QList<SearchableTab>& shown)
{
    QStringList lines;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QString line = QString::number(i + 1) + QStringLiteral(". ") + shown[i].title;
        if (shown[i].host) {
            line += QStringLiteral(" (") + *shown[i].host + QLatin1Char(')');
        }
        lines.append(line);
    }
    return QStringLiteral("Search: ") + query + QStringLiteral("\nTabs:\n") + lines.join(QLatin1Char('\n'));
}

QSet<QString> OllamaTabMatcher::tabIDs(const QString& answer, const QList<SearchableTab>& shown)
{
    QSet<QString> ids;
    QString digits;
    const auto take = [&] {
        if (digits.isEmpty()) {
            return;
        }
        bool ok = false;
        const qlonglong number = digits.toLongLong(&ok, 10);
        if (ok && number >= 1 && number <= shown.size()) {
            ids.insert(shown[number - 1].id);
        }
        digits.clear();
    };
    for (const QChar c : answer) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        } else {
            take();
        }
    }
    take();
    return ids;
}

QByteArray OllamaTabMatcher::requestBody(const QString& model, const QString& query,
                                         const QList<SearchableTab>& shown)
{
    const QJsonArray messages {
        QJsonObject {{"role", "system"}, {"content", instructions()}},
        QJsonObject {{"role", "user"}, {"content", prompt(query, shown)}},
    };
    const QJsonObject body {{"model", model}, {"messages", messages}, {"stream", false}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QCoro::Task<std::optional<QSet<QString>>> OllamaTabMatcher::match(QString query, QList<SearchableTab> tabs,
                                                                  std::shared_ptr<TabMatchAbort> abort)
{
    const QString model = m_modelName ? m_modelName().trimmed() : QString();
    if (model.isEmpty() || tabs.isEmpty() || !isLoopback(m_endpoint) || (abort && abort->isAborted())) {
        co_return std::nullopt;
    }
    const QList<SearchableTab> shown = tabs.mid(0, kMaxTabs);

    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(int(m_timeout.count()));
    QNetworkReply* reply = m_manager->post(request, requestBody(model, query, shown));
    QPointer<QNetworkReply> guard(reply);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64) {
        if (received > kMaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (abort) {
        QObject::connect(abort.get(), &TabMatchAbort::aborted, reply, &QNetworkReply::abort);
    }
    // A matcher destroyed mid-request takes its manager and the reply along: the wait then ends
    // with no answer instead of staying suspended.
    auto finished = nextEmission(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !co_await finished) {
        co_return std::nullopt;
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200 || tooLarge) {
        if (!(abort && abort->isAborted())) {
            qCInfo(lcTabSearch) << "tab model request failed:" << int(reply->error()) << status
                                << (tooLarge ? "answer too large" : "");
        }
        co_return std::nullopt;
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > kMaxAnswerBytes) {
        co_return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonValue content = document.object().value(QStringLiteral("message")).toObject().value(QStringLiteral("content"));
    if (error.error != QJsonParseError::NoError || !content.isString()) {
        qCInfo(lcTabSearch) << "tab model answer not understood";
        co_return std::nullopt;
    }
    co_return tabIDs(content.toString(), shown);
}

} // namespace brenlux
