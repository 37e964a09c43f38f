#include "io/instance/SingleInstance.h"

#include "core/Log.h"
#include "io/instance/PeerCredentials.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <algorithm>

#include <unistd.h>

namespace brenlux {

BRENLUX_LOG(lcInstance, "instance")

namespace {
constexpr QByteArrayView kReopen = "reopen\n";
constexpr qint64 kLineLimit = 64;
} // namespace

SingleInstance::SingleInstance(QString lockPath, QString serverName, QObject* parent)
    : QObject(parent)
    , m_lock(std::move(lockPath))
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server != nullptr) {
        m_server->close();
    }
}

bool SingleInstance::isListening() const
{
    return m_server != nullptr && m_server->isListening();
}

SingleInstance::Role SingleInstance::start(int reachTimeoutMs)
{
    switch (m_lock.tryAcquire()) {
    case SingleInstanceLock::Status::acquired:
        listen();
        return Role::primary;
    case SingleInstanceLock::Status::failed:
        m_error = m_lock.errorText();
        qCWarning(lcInstance) << "running without the single-instance lock:" << m_error;
        return Role::unguarded;
    case SingleInstanceLock::Status::heldElsewhere:
        break;
    }
    if (!sendReopen(m_serverName, reachTimeoutMs)) {
        m_error = QStringLiteral("the running instance did not answer");
        qCWarning(lcInstance) << "another instance holds the lock but" << m_error;
    }
    return Role::secondary;
}

void SingleInstance::listen()
{
    // The lock is ours, so a socket file left at the name is stale (a crash of the last holder).
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        m_error = m_server->errorString();
        qCWarning(lcInstance) << "cannot listen for reopen requests:" << m_error;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<SingleInstance> self(this);
        auto handle = [self, socket] {
            if (!self) {
                return;
            }
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLineLimit) {
                    socket->abort();
                }
                return;
            }
            const QByteArray line = socket->readLine(kLineLimit + 1);
            socket->disconnectFromServer();
            if (line == kReopen) {
                emit self->reopenRequested();
            } else {
                qCWarning(lcInstance) << "ignored an unknown request on the instance socket";
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        if (socket->bytesAvailable() > 0) {
            handle();
        }
    }
}

bool SingleInstance::sendReopen(const QString& serverName, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 500)))) {
            // Only a listener of this user hears the request: a socket put at the name by
            // someone else (in a shared fallback folder, say) is told nothing.
            const std::optional<PeerCredentials> peer = peerCredentials(socket.socketDescriptor());
            if (!peer || peer->uid != ::geteuid()) {
                qCWarning(lcInstance).noquote() << "the instance socket" << serverName
                                                << "is not this user's; no reopen request sent";
                socket.abort();
                return false;
            }
            socket.write(kReopen.data(), kReopen.size());
            const bool written = socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 100)));
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) {
                socket.waitForDisconnected(200);
            }
            return written;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace brenlux
