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
// kept: its bytes are thrown away as they arrive, and the frames after it are read as usual.
class FrameReader {
public:
    explicit FrameReader(quint32 maxLength);

    void append(const QByteArray& bytes);
    // The next whole frame, if one has arrived.
    std::optional<QByteArray> next();
    // Too-long frames dropped so far.
    int dropped() const { return m_dropped; }
    // Called as each too-long frame is dropped.
    std::function<void()> onDropped;

private:
    // Takes announcements of too-long frames off the front of the buffer, and what arrived of them.
    void skipLongFrames();

    quint32 m_maxLength;
    QByteArray m_buffer;
    quint64 m_skipping = 0; // bytes of a dropped frame still to come
    int m_dropped = 0;
};

// A connected local socket carrying frames: each whole frame goes to `onFrame`; a frame that is
// too long is dropped (and counted in `onDropped`), the connection stays. `onClosed` is called once when the connection ends.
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
    std::function<void()> onDropped;
    std::function<void()> onClosed;

private:
    void readAvailable();
    void finish();

    QLocalSocket* m_socket;
    FrameReader m_reader;
    bool m_finished = false;
};

} // namespace brenlux
