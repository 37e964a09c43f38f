#pragma once

#include "core/SessionEndNotifying.h"
#include "platform/dbus/LogindInhibitor.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace brenlux {

// The live source over D-Bus:
// - the session manager (org.gnome.SessionManager, on the session bus): Brenlux registers as
//   a client; its QueryEndSession is the commit-data request of a logout, restart or
//   power-off, sent while every app still runs; every query and end is answered at once;
// - logind (org.freedesktop.login1, on the system bus): a delay inhibitor for "shutdown" is
//   held while Brenlux runs; PrepareForShutdown(true) is the ending, after which the inhibitor
//   is released so the shutdown goes on; PrepareForShutdown(false) takes a new one.
// Only signals sent by the owner of those service names are heard. Either service may be
// missing; the other still works. Quitting and SIGTERM are not endings.
class SessionEndWatcher : public SessionEndNotifying {
    Q_OBJECT
public:
    SessionEndWatcher(QDBusConnection systemBus, QDBusConnection sessionBus, QString appId, QObject* parent = nullptr);
    // The machine's buses.
    explicit SessionEndWatcher(QString appId, QObject* parent = nullptr);
    ~SessionEndWatcher() override;

    void start();

    bool holdsShutdownInhibitor() const { return m_inhibitor.isHeld(); }
    // The session manager's object path for this client, once registered.
    const QString& clientPath() const { return m_clientPath; }

signals:
    // The session manager asks the app to quit now (its Stop signal).
    void stopRequested();

private slots:
    void onPrepareForShutdown(bool starting);
    void onQueryEndSession(uint flags);
    void onEndSession(uint flags);
    void onCancelEndSession();
    void onStop();

private:
    void registerClient();
    void answerSessionManager();
    void reportEnding();

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    QString m_appId;
    QString m_clientPath;
    LogindInhibitor m_inhibitor;
    bool m_ending = false;
    bool m_started = false;
};

} // namespace brenlux
