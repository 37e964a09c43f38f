#include "platform/socket/FramedSocket.h"

#include <QLocalSocket>

#include <cstring>

namespace brenlux {

QByteArray encodeFrame(const QByteArray& payload)
{
    const quint32 length = quint32(payload.size());
    QByteArray frame(sizeof length, Qt::Uninitialized);
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(payload);
    return frame;
}

FrameReader::FrameReader(quint32 maxLength)
    : m_maxLength(maxLength)
{
}

bool FrameReader::append(const QByteArray& bytes)
{
    if (m_overflowed) {
        return false;
    }
    m_buffer.append(bytes);
    if (m_buffer.size() >= qsizetype(sizeof(quint32))) {
        quint32 length = 0;
        std::memcpy(&length, m_buffer.constData(), sizeof length);
        if (length > m_maxLength) {
            m_overflowed = true;
            m_buffer.clear();
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> FrameReader::next()
{
    if (m_overflowed || m_buffer.size() < qsizetype(sizeof(quint32))) {
        return std::nullopt;
    }
    quint32 length = 0;
    std::memcpy(&length, m_buffer.constData(), sizeof length);
    if (length > m_maxLength) {
        m_overflowed = true;
        m_buffer.clear();
        return std::nullopt;
    }
    const qsizetype whole = qsizetype(sizeof length) + qsizetype(length);
    if (m_buffer.size() < whole) {
        return std::nullopt;
    }
    QByteArray payload = m_buffer.mid(sizeof length, length);
    m_buffer.remove(0, whole);
    return payload;
}

FramedSocket::FramedSocket(QLocalSocket* socket, quint32 maxLength)
    : m_socket(socket)
    , m_reader(maxLength)
{
    QObject::connect(m_socket, &QLocalSocket::readyRead, m_socket, [this] { readAvailable(); });
    QObject::connect(m_socket, &QLocalSocket::disconnected, m_socket, [this] { finish(); });
    QObject::connect(m_socket, &QLocalSocket::errorOccurred, m_socket, [this](QLocalSocket::LocalSocketError) {
        if (m_socket->state() != QLocalSocket::ConnectedState) {
            finish();
        }
    });
}

FramedSocket::~FramedSocket()
{
    m_finished = true;
    m_socket->disconnect();
    m_socket->abort();
    m_socket->deleteLater();
}

void FramedSocket::readAvailable()
{
    // Read in bounded pieces, so a flood never sits in memory beyond one frame's cap.
    while (!m_finished && m_socket->bytesAvailable() > 0) {
        if (!m_reader.append(m_socket->read(64 * 1024))) {
            close();
            return;
        }
        while (std::optional<QByteArray> frame = m_reader.next()) {
            if (onFrame) {
                onFrame(*frame);
            }
            if (m_finished) {
                return;
            }
        }
    }
}

void FramedSocket::send(const QByteArray& payload)
{
    if (isOpen()) {
        m_socket->write(encodeFrame(payload));
        m_socket->flush();
    }
}

void FramedSocket::close()
{
    m_socket->abort();
    finish();
}

bool FramedSocket::isOpen() const
{
    return !m_finished && m_socket->state() == QLocalSocket::ConnectedState;
}

void FramedSocket::finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (onClosed) {
        onClosed();
    }
}

} // namespace brenlux
