#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

namespace brenlux::test {

// The desktop session manager as far as the app uses it, for a private bus: it registers every
// client as "/org/gnome/SessionManager/Client7"; FakeClient is that client's object, whose
// signals the test emits.
class FakeSessionManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    QStringList registrations;

public slots:
    QDBusObjectPath RegisterClient(const QString& appId, const QString& startupId)
    {
        registrations << appId + QLatin1Char('|') + startupId;
        return QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Client7"));
    }
};

class FakeClient : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager.ClientPrivate")
public:
    QStringList responses;

public slots:
    void EndSessionResponse(bool ok, const QString& reason)
    {
        responses << (ok ? QStringLiteral("ok|") : QStringLiteral("refused|")) + reason;
    }

signals:
    void QueryEndSession(uint flags);
    void EndSession(uint flags);
    void CancelEndSession();
    void Stop();
};

} // namespace brenlux::test
