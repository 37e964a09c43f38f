// The native-messaging host of the Brenlux browser extension. The browser starts it and talks
// to it over stdin and stdout; it relays each message to the Brenlux app over the app's local
// socket and back. Messages are capped in length before they are read (a longer one is skipped
// and the next one read), must be JSON objects, and are passed on unchanged; nothing in them is
// used as a path or a command. Diagnostics go to stderr, which the browser keeps in its own log.

#include "core/Json.h"
#include "platform/socket/ExtensionMessageLimit.h"
#include "platform/socket/FramedSocket.h"
#include "platform/socket/LocalExtensionServer.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using namespace brenlux;

constexpr quint32 kMaxMessageBytes = kMaxExtensionMessageBytes;
constexpr int kReconnectMs = 2000;
constexpr int kKeepAliveMs = 20000;

void logLine(const char* text)
{
    std::fprintf(stderr, "brenlux-browser-host: %s\n", text);
}

bool isObjectMessage(const QByteArray& message)
{
    return std::holds_alternative<QJsonObject>(json::parseObject(message));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// Reads native-messaging frames from stdin as they arrive, on the main thread: there is no
// blocking read to interrupt when the host ends.
class StdinReader {
public:
    std::function<void(QByteArray)> onMessage;
    std::function<void(const char*)> onEnd;

    StdinReader()
        : m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readAvailable(); });
        m_reader.onDropped = [] { logLine("dropped a message from the browser that was too long"); };
    }

private:
    void readAvailable()
    {
        char buffer[64 * 1024];
        ssize_t count = 0;
        do {
            count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        } while (count < 0 && errno == EINTR);
        if (count <= 0) {
            m_notifier.setEnabled(false);
            onEnd("the browser closed the connection");
            return;
        }
        m_reader.append(QByteArray(buffer, count));
        while (std::optional<QByteArray> message = m_reader.next()) {
            onMessage(*message);
        }
    }

    QSocketNotifier m_notifier;
    FrameReader m_reader {kMaxMessageBytes};
};

class Relay {
public:
    Relay()
    {
        m_reconnect.setSingleShot(true);
        m_reconnect.setInterval(kReconnectMs);
        QObject::connect(&m_reconnect, &QTimer::timeout, [this] { connectToApp(); });
        m_keepAlive.setInterval(kKeepAliveMs);
        QObject::connect(&m_keepAlive, &QTimer::timeout, [this] { toBrowser(QByteArrayLiteral(R"({"keepalive":true})")); });
        m_keepAlive.start();
    }

    void connectToApp()
    {
        auto* socket = new QLocalSocket();
        socket->connectToServer(LocalExtensionServer::standardPath());
        if (!socket->waitForConnected(1000)) {
            delete socket;
            m_reconnect.start();
            return;
        }
        const std::optional<PeerCredentials> peer = peerCredentials(socket->socketDescriptor());
        if (!peer || peer->uid != ::getuid()) {
            logLine("the socket does not belong to this user; not connecting");
            socket->abort();
            delete socket;
            m_reconnect.start();
            return;
        }
        m_app = std::make_unique<FramedSocket>(socket, kMaxMessageBytes);
        m_app->onDropped = [] { logLine("dropped a message from the app that was too long"); };
        m_app->onFrame = [this](const QByteArray& message) {
            if (!isObjectMessage(message)) {
                logLine("dropped a malformed message from the app");
                return;
            }
            toBrowser(message);
        };
        m_app->onClosed = [this] {
            QTimer::singleShot(0, [this] {
                m_app.reset();
                m_reconnect.start();
            });
        };
    }

    void fromBrowser(const QByteArray& message)
    {
        if (!isObjectMessage(message)) {
            logLine("dropped a malformed message from the browser");
            return;
        }
        if (m_app && m_app->isOpen()) {
            m_app->send(message);
        }
    }

    void toBrowser(const QByteArray& message)
    {
        if (!writeAll(STDOUT_FILENO, encodeFrame(message))) {
            QCoreApplication::exit(0);
        }
    }

private:
    std::unique_ptr<FramedSocket> m_app;
    QTimer m_reconnect;
    QTimer m_keepAlive;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Relay relay;
    StdinReader reader;
    reader.onMessage = [&relay](const QByteArray& message) { relay.fromBrowser(message); };
    reader.onEnd = [](const char* why) {
        logLine(why);
        QCoreApplication::exit(0);
    };
    relay.connectToApp();
    return QCoreApplication::exec();
}
