#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>
#include <sys/types.h>

class QTcpSocket;

namespace brenlux {

// One HTTP/1.1 POST to a server on this machine that is sent only once the kernel shows that the
// server's socket belongs to the expected user. Another user may listen on the same loopback port
// when the expected server is not running; nothing is sent to such a listener. The request goes
// over the very connection that was checked. Lives on the main thread; finished() is emitted once.
class CheckedLoopbackPost final : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        pending,
        // The server answered with a complete response (any status).
        answered,
        // The socket that took the connection belongs to another user (or to no one known):
        // nothing was sent.
        refused,
        // No connection, a broken or oversized answer, the time ran out, or abort().
        failed,
    };

    struct Response {
        int status = 0;
        QByteArray body;
    };

    // `url` is an http URL with a loopback address. `expectedOwner` is the user who must own the
    // server's socket. An answer larger than `maxBodyBytes` fails; so does one that takes longer
    // than `timeout`.
    CheckedLoopbackPost(QUrl url, QByteArray contentType, QByteArray body, uid_t expectedOwner, qint64 maxBodyBytes,
                        std::chrono::milliseconds timeout, QObject* parent = nullptr);
    ~CheckedLoopbackPost() override;

    void start();
    void abort();

    Outcome outcome() const { return m_outcome; }
    const Response& response() const { return m_response; }
    // The owner the kernel named for the server's socket (set once the connection was checked).
    std::optional<uid_t> serverOwner() const { return m_serverOwner; }
    // Why the exchange failed, for the log.
    const QString& failure() const { return m_failure; }

    // The status and body of an HTTP/1.1 response held whole in `bytes` (framed by
    // Content-Length, chunked, or by the end of the connection when `closed`); none while it is
    // incomplete or when it is malformed.
    static std::optional<Response> parseResponse(const QByteArray& bytes, bool closed);

signals:
    void finished();

private:
    void onConnected();
    void onReadable();
    void onClosed();
    void finish(Outcome outcome, QString failure = QString());

    QUrl m_url;
    QByteArray m_contentType;
    QByteArray m_body;
    uid_t m_expectedOwner;
    qint64 m_maxBodyBytes;
    std::chrono::milliseconds m_timeout;
    QTcpSocket* m_socket = nullptr;
    QTimer m_timer;
    QByteArray m_received;
    Outcome m_outcome = Outcome::pending;
    Response m_response;
    std::optional<uid_t> m_serverOwner;
    QString m_failure;
};

} // namespace brenlux
