#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace brenlux {

// One request to a usage service. Header fields go out in the order given.
struct UsageHttpRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The whole exchange, from sending to the last byte of the answer, must end within this time.
    std::chrono::milliseconds timeout {10'000};
    // When set, destroying this object abandons the request: its answer is at once a failure.
    QPointer<QObject> abandonedWith;

    // Sets a header field, replacing any earlier value of the same name (names compare without case).
    void setHeader(const QByteArray& name, const QByteArray& value);
};

// What came back: an HTTP status with its body, or nothing usable.
struct UsageHttpResponse {
    enum class Outcome {
        answered,  // a whole answer with a status
        tooLarge,  // the body passed the size limit; `status` holds the status that came with it
        failed,    // no answer: network error, time-out, a redirect to another origin, not HTTP
    };
    Outcome outcome = Outcome::failed;
    int status = 0;
    QByteArray body;
};

// The outcome of one request to a usage endpoint.
struct UsageFetchResult {
    enum class Kind { body, unauthorized, failed };
    Kind kind = Kind::failed;
    QByteArray body;

    static UsageFetchResult withBody(QByteArray data) { return {Kind::body, std::move(data)}; }
    static UsageFetchResult unauthorized() { return {Kind::unauthorized, {}}; }
    static UsageFetchResult failed() { return {Kind::failed, {}}; }

    bool operator==(const UsageFetchResult&) const = default;
};

// Which statuses count as success when a response is turned into a fetch result.
enum class SuccessStatuses {
    exactly200,
    any2xx,
};

// 401 and 403 are unauthorized (whatever the body); a success status with a whole body is the body;
// everything else fails.
UsageFetchResult toFetchResult(const UsageHttpResponse& response, SuccessStatuses success);

// True when the value can go into an HTTP header field: no control characters (CR, LF, NUL...).
bool isSafeHeaderValue(QByteArrayView value);
bool isSafeHeaderValue(const QString& value);

// True when both addresses share scheme, host and port.
bool isSameOrigin(const QUrl& a, const QUrl& b);

// An HTTP client for the usage services: no cookies kept or sent from storage, no cache,
// redirects followed only within the request's origin, the body size limited while it streams
// in, and a deadline for the whole exchange. Lives on the thread that made it.
class UsageHttpClient {
public:
    explicit UsageHttpClient(qint64 maxBodyBytes = 1'000'000);
    ~UsageHttpClient();
    UsageHttpClient(const UsageHttpClient&) = delete;
    UsageHttpClient& operator=(const UsageHttpClient&) = delete;

    QCoro::Task<UsageHttpResponse> send(UsageHttpRequest request);

    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

private:
    // Made with the first request: an app whose usage services are not set up keeps no
    // network stack for them.
    QNetworkAccessManager& manager();

    qint64 m_maxBodyBytes;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace brenlux
