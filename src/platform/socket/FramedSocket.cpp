#include "platform/socket/FramedSocket.h"

#include <QLocalSocket>

#include <algorithm>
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

void FrameReader::append(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    skipLongFrames();
}

void FrameReader::skipLongFrames()
{
    for (;;) {
        if (m_skipping > 0) {
            const qsizetype gone = qsizetype(std::min<quint64>(m_skipping, quint64(m_buffer.size())));
            m_buffer.remove(0, gone);
            m_skipping -= quint64(gone);
            if (m_skipping > 0) {
                return;
            }
        }
        if (m_buffer.size() < qsizetype(sizeof(quint32))) {
            return;
        }
        quint32 length = 0;
        std::memcpy(&length, m_buffer.constData(), sizeof length);
        if (length <= m_maxLength) {
            return;
        }
        m_buffer.remove(0, sizeof length);
        m_skipping = length;
        ++m_dropped;
        if (onDropped) {
            onDropped();
        }
    }
}

std::optional<QByteArray> FrameReader::next()
{
    if (m_buffer.size() < qsizetype(sizeof(quint32))) {
        return std::nullopt;
    }
    quint32 length = 0;
    std::memcpy(&length, m_buffer.constData(), sizeof length);
    const qsizetype whole = qsizetype(sizeof length) + qsizetype(length);
    if (m_buffer.size() < whole) {
        return std::nullopt;
    }
    QByteArray payload = m_buffer.mid(sizeof length, length);
    m_buffer.remove(0, whole);
    skipLongFrames();
    return payload;
}

FramedSocket::FramedSocket(QLocalSocket* socket, quint32 maxLength)
    : m_socket(socket)
    , m_reader(maxLength)
{
    m_reader.onDropped = [this] {
        if (onDropped) {
            onDropped();
        }
    };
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
        m_reader.append(m_socket->read(64 * 1024));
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
