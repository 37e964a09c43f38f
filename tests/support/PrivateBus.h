#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace brenlux::test {

// A D-Bus daemon of the test's own (dbus-daemon --session), never the machine's buses.
// Stopped when dropped.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection to the bus under `name` (each is a peer of its own); closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace brenlux::test
