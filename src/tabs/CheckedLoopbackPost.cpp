#include "tabs/CheckedLoopbackPost.h"

#include "io/proc/TcpSocketTable.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace brenlux {

namespace {

// Room for the status line and header fields on top of the body.
constexpr qint64 kHeaderRoom = 64 * 1024;

} // namespace

CheckedLoopbackPost::CheckedLoopbackPost(QUrl url, QByteArray contentType, QByteArray body, uid_t expectedOwner,
                                         qint64 maxBodyBytes, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_contentType(std::move(contentType))
    , m_body(std::move(body))
    , m_expectedOwner(expectedOwner)
    , m_maxBodyBytes(maxBodyBytes)
    , m_timeout(timeout)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(Outcome::failed, QStringLiteral("timed out")); });
}

CheckedLoopbackPost::~CheckedLoopbackPost() = default;

void CheckedLoopbackPost::start()
{
    const QHostAddress address(m_url.host());
    if (m_url.scheme() != QLatin1String("http") || address.isNull() || !address.isLoopback()) {
        finish(Outcome::failed, QStringLiteral("not a loopback address"));
        return;
    }
    m_socket = new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, &CheckedLoopbackPost::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &CheckedLoopbackPost::onReadable);
    connect(m_socket, &QTcpSocket::disconnected, this, &CheckedLoopbackPost::onClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A server that closes after its answer is the end of the answer (disconnected follows).
        if (error != QAbstractSocket::RemoteHostClosedError) {
            finish(Outcome::failed, m_socket->errorString());
        }
    });
    m_timer.start(m_timeout);
    m_socket->connectToHost(address, static_cast<quint16>(m_url.port(80)));
}

void CheckedLoopbackPost::abort()
{
    finish(Outcome::failed, QStringLiteral("aborted"));
}

void CheckedLoopbackPost::onConnected()
{
    // The server's end of this connection is a copy of its listening socket, with its owner.
    m_serverOwner = TcpSocketTable::owner({m_socket->peerAddress(), m_socket->peerPort()},
                                          {m_socket->localAddress(), m_socket->localPort()});
    if (!m_serverOwner || *m_serverOwner != m_expectedOwner) {
        finish(Outcome::refused);
        return;
    }
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (m_url.hasQuery()) {
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    }
    const QByteArray host = m_url.adjusted(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath
                                           | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                .toEncoded()
                                .mid(2); // without the leading "//"
    QByteArray request = "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: " + m_contentType
        + "\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n";
    request += m_body;
    m_socket->write(request);
}

void CheckedLoopbackPost::onReadable()
{
    if (m_outcome != Outcome::pending) {
        return;
    }
    m_received += m_socket->readAll();
    if (m_received.size() > m_maxBodyBytes + kHeaderRoom) {
        finish(Outcome::failed, QStringLiteral("answer too large"));
        return;
    }
    if (auto response = parseResponse(m_received, false)) {
        m_response = std::move(*response);
        finish(m_response.body.size() > m_maxBodyBytes ? Outcome::failed : Outcome::answered,
               QStringLiteral("answer too large"));
    }
}

void CheckedLoopbackPost::onClosed()
{
    if (m_outcome != Outcome::pending) {
        return;
    }
    m_received += m_socket->readAll();
    auto response = parseResponse(m_received, true);
    if (!response || response->body.size() > m_maxBodyBytes) {
        finish(Outcome::failed, response ? QStringLiteral("answer too large") : QStringLiteral("incomplete answer"));
        return;
    }
    m_response = std::move(*response);
    finish(Outcome::answered);
}

void CheckedLoopbackPost::finish(Outcome outcome, QString failure)
{
    if (m_outcome != Outcome::pending) {
        return;
    }
    m_outcome = outcome;
    if (outcome != Outcome::answered) {
        m_failure = std::move(failure);
    }
    m_timer.stop();
    if (m_socket != nullptr) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit finished();
}

std::optional<CheckedLoopbackPost::Response> CheckedLoopbackPost::parseResponse(const QByteArray& bytes, bool closed)
{
    const qsizetype headerEnd = bytes.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = bytes.first(headerEnd).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool statusOk = false;
    Response response;
    response.status = statusLine.size() >= 2 ? statusLine[1].toInt(&statusOk) : 0;
    if (!statusLine.first().startsWith("HTTP/1.") || !statusOk || response.status < 100 || response.status > 999) {
        return std::nullopt;
    }
    bool chunked = false;
    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) {
            return std::nullopt;
        }
        const QByteArray name = lines[i].first(colon).trimmed().toLower();
        const QByteArray value = lines[i].sliced(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
        } else if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || *length < 0) {
                return std::nullopt;
            }
        }
    }
    qsizetype position = headerEnd + 4;
    if (chunked) {
        while (true) {
            const qsizetype lineEnd = bytes.indexOf("\r\n", position);
            if (lineEnd < 0) {
                return std::nullopt;
            }
            QByteArray sizeText = bytes.mid(position, lineEnd - position);
            if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0) {
                sizeText.truncate(extension);
            }
            bool ok = false;
            const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0 || size > bytes.size()) {
                return std::nullopt;
            }
            position = lineEnd + 2;
            if (size == 0) {
                return response;
            }
            if (bytes.size() < position + size + 2 || bytes.mid(position + size, 2) != "\r\n") {
                return std::nullopt;
            }
            response.body += bytes.mid(position, size);
            position += size + 2;
        }
    }
    if (length) {
        if (bytes.size() - position < *length) {
            return std::nullopt;
        }
        response.body = bytes.mid(position, *length);
        return response;
    }
    if (!closed) {
        return std::nullopt;
    }
    response.body = bytes.sliced(position);
    return response;
}

} // namespace brenlux
