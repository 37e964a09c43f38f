#pragma once

#include "core/SessionEndNotifying.h"

#include <QList>

class QGuiApplication;
class QSessionManager;
struct _IceConn;

namespace brenlux {

// The session's ending as told by an X session manager (XSMP, spoken by the session managers
// of KDE, XFCE and others). Qt's xcb platform is the session manager's client: it registers
// when SESSION_MANAGER is set and turns each save-yourself message into commitDataRequest
// and/or saveStateRequest, but it does not say whether the save is a checkpoint or the
// session's end. The watcher reads that from the save-yourself message itself, which libICE
// still holds in its input buffer while Qt emits those signals.
//
// - A save-yourself with shutdown set is one ending, reported once, however many of the two
//   signals Qt emits for it. A shutdown that is called off (ShutdownCancelled) is over; the
//   next shutdown comes with a new save-yourself and is a new ending.
// - Checkpoints (shutdown not set), among them the save-yourself every new client gets right
//   after registering, are not endings.
// - The request is answered as it comes: no interaction is asked for, nothing is cancelled,
//   so Qt tells the session manager at once that the save is done and the logout goes on.
// - The app is not restarted by the session (it has its own autostart entry): every save sets
//   the restart hint to RestartNever.
// Quitting, SIGTERM and the session manager's Die are not endings.
class QtSessionManagerEndWatcher : public SessionEndNotifying {
    Q_OBJECT
public:
    explicit QtSessionManagerEndWatcher(QGuiApplication& app, QObject* parent = nullptr);
    ~QtSessionManagerEndWatcher() override;

private:
    static void onIceConnection(_IceConn* connection, void* watcher, int opening, void** watchData);
    void onSaveRequest(QSessionManager& manager);

    QList<_IceConn*> m_connections;
    // The save-yourself last reported: its connection and ICE sequence number.
    _IceConn* m_reportedConnection = nullptr;
    unsigned long m_reportedSequence = 0;
};

} // namespace brenlux
