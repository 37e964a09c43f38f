#include "tabs/OllamaTabMatcher.h"

#include "core/Log.h"
#include "core/SignalEmission.h"
#include "preferences/PreferenceStore.h"

#include "tabs/CheckedLoopbackPost.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>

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
                                   std::chrono::milliseconds timeout, uid_t serverOwner)
    : m_modelName(std::move(modelName))
    , m_endpoint(std::move(endpoint))
    , m_timeout(timeout)
    , m_serverOwner(serverOwner)
    , m_requests(std::make_unique<QObject>())
{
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

    // The exchange belongs to the matcher: a matcher destroyed mid-request takes it along, and
    // the wait then ends with no answer instead of staying suspended.
    auto* post = new CheckedLoopbackPost(m_endpoint, QByteArrayLiteral("application/json"),
                                         requestBody(model, query, shown), m_serverOwner, kMaxAnswerBytes, m_timeout,
                                         m_requests.get());
    const QPointer<CheckedLoopbackPost> alive(post);
    const auto release = qScopeGuard([alive] {
        if (alive) {
            alive->deleteLater();
        }
    });
    if (abort) {
        QObject::connect(abort.get(), &TabMatchAbort::aborted, post, &CheckedLoopbackPost::abort);
    }
    auto finished = nextEmission(post, &CheckedLoopbackPost::finished);
    post->start();
    if (post->outcome() == CheckedLoopbackPost::Outcome::pending && (!co_await finished || !alive)) {
        co_return std::nullopt; // the matcher went away, and the exchange with it
    }
    switch (post->outcome()) {
    case CheckedLoopbackPost::Outcome::refused:
        // Someone else listens where the model server should be: it is told nothing. Said
        // once for each listener that is not ours, not at every search.
        if (!m_refusedOwnerLogged || m_refusedOwner != post->serverOwner()) {
            qCWarning(lcTabSearch).noquote()
                << "the tab model server's port is held by"
                << (post->serverOwner() ? QStringLiteral("user %1").arg(*post->serverOwner())
                                        : QStringLiteral("an unknown user"))
                << "and not by this user: it is told nothing, and tab search goes on without the model"
                << "(a model server started by this user is used)";
            m_refusedOwnerLogged = true;
            m_refusedOwner = post->serverOwner();
        }
        co_return std::nullopt;
    case CheckedLoopbackPost::Outcome::failed:
        if (!(abort && abort->isAborted())) {
            qCInfo(lcTabSearch) << "tab model request failed:" << post->failure();
        }
        co_return std::nullopt;
    case CheckedLoopbackPost::Outcome::pending:
    case CheckedLoopbackPost::Outcome::answered:
        break;
    }
    m_refusedOwnerLogged = false;
    const CheckedLoopbackPost::Response& response = post->response();
    if (response.status != 200) {
        qCInfo(lcTabSearch) << "tab model request failed with status" << response.status;
        co_return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    const QJsonValue content = document.object().value(QStringLiteral("message")).toObject().value(QStringLiteral("content"));
    if (error.error != QJsonParseError::NoError || !content.isString()) {
        qCInfo(lcTabSearch) << "tab model answer not understood";
        co_return std::nullopt;
    }
    co_return tabIDs(content.toString(), shown);
}

} // namespace brenlux
