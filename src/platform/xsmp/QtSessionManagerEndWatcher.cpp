#include "platform/xsmp/QtSessionManagerEndWatcher.h"

#include "core/Log.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <X11/ICE/ICEconn.h>
#include <X11/SM/SM.h>
#include <X11/SM/SMproto.h>

#include <cstring>
#include <optional>

BRENLUX_LOG(lcXsmp, "xsmp")

namespace brenlux {

namespace {

struct SaveYourself {
    IceConn connection = nullptr;
    unsigned long sequence = 0;
    bool shutdown = false;
};

// Whether `connection` speaks the session management protocol for the message in its input
// buffer, as set up with the session manager.
bool carriesSessionManagement(IceConn connection, int majorOpcode)
{
    if (connection->process_msg_info == nullptr) {
        return false;
    }
    const int first = static_cast<unsigned char>(connection->his_min_opcode);
    const int last = static_cast<unsigned char>(connection->his_max_opcode);
    if (majorOpcode < first || majorOpcode > last) {
        return false;
    }
    const _IceProcessMsgInfo& info = connection->process_msg_info[majorOpcode - first];
    return info.in_use && info.protocol != nullptr && info.protocol->protocol_name != nullptr
        && std::strcmp(info.protocol->protocol_name, "XSMP") == 0;
}

// The save-yourself message being handled right now on one of `connections`: libICE reads a
// message whole into the connection's input buffer before the session library hands it to
// Qt, and leaves it there until the next message is read.
std::optional<SaveYourself> currentSaveYourself(const QList<IceConn>& connections)
{
    for (IceConn connection : connections) {
        if (connection->inbuf == nullptr || connection->inbufptr - connection->inbuf < sz_smSaveYourselfMsg) {
            continue;
        }
        smSaveYourselfMsg message;
        std::memcpy(&message, connection->inbuf, sizeof message);
        if (message.minorOpcode != SM_SaveYourself || !carriesSessionManagement(connection, message.majorOpcode)) {
            continue;
        }
        return SaveYourself{connection, connection->receive_sequence, message.shutdown != 0};
    }
    return std::nullopt;
}

} // namespace

QtSessionManagerEndWatcher::QtSessionManagerEndWatcher(QGuiApplication& app, QObject* parent)
    : SessionEndNotifying(parent)
{
    // Reports the connections open now (Qt's, when a session manager is set) and later ones.
    IceAddConnectionWatch(&QtSessionManagerEndWatcher::onIceConnection, this);
    // Direct: the message is only in the buffer while Qt handles it.
    connect(&app, &QGuiApplication::commitDataRequest, this, &QtSessionManagerEndWatcher::onSaveRequest,
            Qt::DirectConnection);
    connect(&app, &QGuiApplication::saveStateRequest, this, &QtSessionManagerEndWatcher::onSaveRequest,
            Qt::DirectConnection);
}

QtSessionManagerEndWatcher::~QtSessionManagerEndWatcher()
{
    IceRemoveConnectionWatch(&QtSessionManagerEndWatcher::onIceConnection, this);
}

void QtSessionManagerEndWatcher::onIceConnection(IceConn connection, IcePointer watcher, Bool opening, IcePointer*)
{
    auto* self = static_cast<QtSessionManagerEndWatcher*>(watcher);
    if (opening) {
        self->m_connections.append(connection);
    } else {
        self->m_connections.removeAll(connection);
        if (self->m_reportedConnection == connection) {
            self->m_reportedConnection = nullptr;
        }
    }
}

void QtSessionManagerEndWatcher::onSaveRequest(QSessionManager& manager)
{
    manager.setRestartHint(QSessionManager::RestartNever);
    const std::optional<SaveYourself> save = currentSaveYourself(m_connections);
    if (!save) {
        qCWarning(lcXsmp) << "a save request without a session manager's save-yourself: not taken as the session's end";
        return;
    }
    if (!save->shutdown) {
        return;
    }
    // Qt emits both signals for one save-yourself of both kinds.
    if (save->connection == m_reportedConnection && save->sequence == m_reportedSequence) {
        return;
    }
    m_reportedConnection = save->connection;
    m_reportedSequence = save->sequence;
    qCInfo(lcXsmp) << "the session manager ends the session";
    emit sessionEnding();
}

} // namespace brenlux
