// The native-messaging host of the Brenlux browser extension. The browser starts it and talks
// to it over stdin and stdout; it relays each message to the Brenlux app over the app's local
// socket and back. Messages are capped in length before they are read, must be JSON objects, and
// are passed on unchanged; nothing in them is used as a path or a command. Diagnostics go to
// stderr, which the browser keeps in its own log.

#include "core/Json.h"
#include "platform/socket/FramedSocket.h"
#include "platform/socket/LocalExtensionServer.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using namespace brenlux;

// The browsers refuse messages from a host above 1 MiB; messages to it are capped the same.
constexpr quint32 kMaxMessageBytes = 1024 * 1024;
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

// Reads native-messaging frames from stdin on its own thread; hands each to the main thread.
class StdinReader final : public QThread {
public:
    std::function<void(QByteArray)> onMessage; // called on the main thread
    std::function<void(const char*)> onEnd;     // called on the main thread

protected:
    void run() override
    {
        FrameReader reader(kMaxMessageBytes);
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                finish("the browser closed the connection");
                return;
            }
            if (!reader.append(QByteArray(buffer, count))) {
                finish("a message from the browser was too long");
                return;
            }
            while (std::optional<QByteArray> message = reader.next()) {
                QMetaObject::invokeMethod(qApp, [this, message = *message] { onMessage(message); },
                                          Qt::QueuedConnection);
            }
        }
    }

private:
    void finish(const char* why)
    {
        QMetaObject::invokeMethod(qApp, [this, why] { onEnd(why); }, Qt::QueuedConnection);
    }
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
        m_app = std::make_unique<FramedSocket>(socket, LocalExtensionServer::kMaxMessageBytes);
        m_app->onFrame = [this](const QByteArray& message) {
            if (message.size() > qsizetype(kMaxMessageBytes) || !isObjectMessage(message)) {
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
    reader.start();
    const int code = QCoreApplication::exec();
    // The reader may sit in a blocking read of a pipe the browser still holds open.
    reader.terminate();
    reader.wait(1000);
    return code;
}
