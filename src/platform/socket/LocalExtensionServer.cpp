#include "platform/socket/LocalExtensionServer.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "platform/socket/ExtensionMessageLimit.h"
#include "platform/socket/FramedSocket.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

BRENLUX_LOG(lcBrowserSocket, "browser-tabs")

namespace brenlux {

namespace {

class LocalExtensionChannel final : public ExtensionChannel {
public:
    LocalExtensionChannel(QLocalSocket* socket, pid_t pid)
        : m_framed(socket, kMaxExtensionMessageBytes)
        , m_pid(pid)
    {
        m_framed.onDropped = [] { qCWarning(lcBrowserSocket) << "dropped a message from a browser host that was too long"; };
        m_framed.onFrame = [this](const QByteArray& message) {
            if (onMessage) {
                onMessage(message);
            }
        };
        m_framed.onClosed = [this] {
            if (onClosed) {
                onClosed();
            }
        };
    }
    void send(const QByteArray& message) override { m_framed.send(message); }
    void close() override { m_framed.close(); }
    qint32 peerPID() const override { return m_pid; }

private:
    FramedSocket m_framed;
    pid_t m_pid;
};

} // namespace

LocalExtensionServer::LocalExtensionServer(QString path, uid_t allowedUid)
    : m_path(path.isEmpty() ? standardPath() : std::move(path))
    , m_allowedUid(allowedUid)
{
}

LocalExtensionServer::~LocalExtensionServer() = default;

QString LocalExtensionServer::standardPath()
{
    const QString folder = AppPaths::runtimeDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/brenlux-browser-tabs");
}

bool LocalExtensionServer::listen()
{
    if (m_path.isEmpty()) {
        qCWarning(lcBrowserSocket) << "no private runtime folder for the browser socket";
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A socket file left by an earlier run that is gone; a live one answers and is kept.
    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(200)) {
        qCWarning(lcBrowserSocket) << "another instance serves the browser socket";
        return false;
    }
    QLocalServer::removeServer(m_path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        qCWarning(lcBrowserSocket) << "cannot listen on the browser socket:" << m_server->errorString();
        m_server.reset();
        return false;
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { accept(); });
    return true;
}

void LocalExtensionServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const std::optional<PeerCredentials> peer = peerCredentials(socket->socketDescriptor());
        if (!peer || peer->uid != m_allowedUid) {
            qCWarning(lcBrowserSocket) << "refused a browser host of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(nullptr);
        auto channel = std::make_shared<LocalExtensionChannel>(socket, peer->pid);
        if (onChannel) {
            onChannel(channel);
        }
    }
}

} // namespace brenlux
