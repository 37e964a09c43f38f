#pragma once

#include "io/instance/PeerCredentials.h"

#include <QByteArray>

#include <functional>
#include <optional>


class QLocalSocket;

namespace brenlux {

// Frames as browsers' native messaging writes them: a 32-bit length in the machine's byte order,
// then that many bytes. The same framing carries the messages between the browser host and the app.
QByteArray encodeFrame(const QByteArray& payload);

// Cuts a byte stream into frames. A frame that announces more than `maxLength` bytes is never
// read: the reader stops for good, since the stream has lost its place.
class FrameReader {
public:
    explicit FrameReader(quint32 maxLength);

    // Adds bytes; false once a frame was too long.
    bool append(const QByteArray& bytes);
    // The next whole frame, if one has arrived.
    std::optional<QByteArray> next();
    bool overflowed() const { return m_overflowed; }

private:
    quint32 m_maxLength;
    QByteArray m_buffer;
    bool m_overflowed = false;
};

// A connected local socket carrying frames: each whole frame goes to `onFrame`; a frame that is
// too long closes the connection. `onClosed` is called once when the connection ends.
class FramedSocket {
public:
    // Takes ownership of `socket`.
    FramedSocket(QLocalSocket* socket, quint32 maxLength);
    ~FramedSocket();
    FramedSocket(const FramedSocket&) = delete;
    FramedSocket& operator=(const FramedSocket&) = delete;

    void send(const QByteArray& payload);
    void close();
    bool isOpen() const;
    QLocalSocket* socket() const { return m_socket; }

    std::function<void(const QByteArray&)> onFrame;
    std::function<void()> onClosed;

private:
    void readAvailable();
    void finish();

    QLocalSocket* m_socket;
    FrameReader m_reader;
    bool m_finished = false;
};

} // namespace brenlux
