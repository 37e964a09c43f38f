#include "ai_usage/UsageHttp.h"

#include "ai_usage/UsageLog.h"
#include "core/SignalEmission.h"
#include "io/net/PrivateNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace brenlux {

BRENLUX_LOG(lcUsageHttp, "usage-http")

namespace {

int defaultPort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1StringView("https")) {
        return url.port(443);
    }
    if (scheme == QLatin1StringView("http")) {
        return url.port(80);
    }
    return url.port(-1);
}

} // namespace

void UsageHttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

UsageFetchResult toFetchResult(const UsageHttpResponse& response, SuccessStatuses success)
{
    if (response.outcome == UsageHttpResponse::Outcome::failed) {
        return UsageFetchResult::failed();
    }
    if (response.status == 401 || response.status == 403) {
        return UsageFetchResult::unauthorized();
    }
    const bool ok = success == SuccessStatuses::exactly200 ? response.status == 200
                                                           : (response.status >= 200 && response.status <= 299);
    if (!ok || response.outcome != UsageHttpResponse::Outcome::answered) {
        return UsageFetchResult::failed();
    }
    return UsageFetchResult::withBody(response.body);
}

bool isSafeHeaderValue(QByteArrayView value)
{
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool isSafeHeaderValue(const QString& value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

bool isSameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

UsageHttpClient::UsageHttpClient(qint64 maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
{
}

UsageHttpClient::~UsageHttpClient() = default;

QNetworkAccessManager& UsageHttpClient::manager()
{
    if (!m_manager) {
        m_manager = makePrivateNetworkManager();
    }
    return *m_manager;
}

QCoro::Task<UsageHttpResponse> UsageHttpClient::send(UsageHttpRequest request)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(5);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }

    QPointer<QNetworkReply> reply = manager().sendCustomRequest(networkRequest, request.method, request.body);
    const qint64 limit = m_maxBodyBytes;
    const QUrl origin = request.url;

    struct State {
        QByteArray body;
        bool tooLarge = false;
        bool refused = false;
        bool timedOut = false;
        bool abandoned = false;
        int status = 0;
    };
    auto state = std::make_shared<State>();

    const auto readStatus = [state, reply] {
        if (reply) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid()) {
                state->status = status.toInt();
            }
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [state, reply, limit, readStatus] {
        readStatus();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit && !state->tooLarge) {
            state->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [state, reply, limit] {
        if (state->tooLarge) {
            return;
        }
        state->body += reply->read(limit + 1 - state->body.size());
        if (state->body.size() > limit) {
            state->tooLarge = true;
            state->body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [state, reply, origin](const QUrl& target) {
        if (isSameOrigin(origin, origin.resolved(target))) {
            emit reply->redirectAllowed();
        } else {
            qCInfo(lcUsageHttp) << "refused a redirect to another origin";
            state->refused = true;
            reply->abort();
        }
    });
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [state, reply] {
        state->timedOut = true;
        reply->abort();
    });
    timer->start(request.timeout);
    if (request.abandonedWith) {
        QObject::connect(request.abandonedWith.data(), &QObject::destroyed, reply, [state, reply] {
            state->abandoned = true;
            reply->abort();
        });
    }

    if (!reply->isFinished()) {
        // Ends too when the reply goes with its client (the client destroyed mid-request).
        auto finished = nextEmission(reply.data(), &QNetworkReply::finished);
        co_await finished;
    }

    UsageHttpResponse response;
    if (!reply) {
        co_return response;
    }
    reply->deleteLater();
    readStatus();
    if (state->abandoned) {
        qCInfo(lcUsageHttp) << "request abandoned";
        co_return response;
    }
    if (state->timedOut || state->refused) {
        qCInfo(lcUsageHttp) << (state->timedOut ? "request timed out" : "request stopped at a redirect");
        co_return response;
    }
    if (state->tooLarge) {
        qCInfo(lcUsageHttp) << "answer body over" << limit << "bytes";
        response.outcome = UsageHttpResponse::Outcome::tooLarge;
        response.status = state->status;
        co_return response;
    }
    if (state->status == 0) {
        qCInfo(lcUsageHttp) << "request failed:" << reply->error();
        co_return response;
    }
    state->body += reply->read(limit + 1 - state->body.size());
    if (state->body.size() > limit) {
        response.outcome = UsageHttpResponse::Outcome::tooLarge;
        response.status = state->status;
        co_return response;
    }
    if (reply->error() != QNetworkReply::NoError && state->status < 400) {
        // A status line arrived but the transfer broke off before the body was whole.
        qCInfo(lcUsageHttp) << "transfer broke off:" << reply->error();
        co_return response;
    }
    response.outcome = UsageHttpResponse::Outcome::answered;
    response.status = state->status;
    response.body = std::move(state->body);
    co_return response;
}

} // namespace brenlux
