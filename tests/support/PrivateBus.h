#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

namespace brenlux::test {

// A D-Bus daemon of the test's own, never the machine's buses. Stopped when dropped.
class PrivateBus {
public:
    // `installed`: the session bus's own configuration, so services installed on the machine
    // can be started on demand. `none`: no service folders, so nothing gets started that the
    // test did not start itself.
    enum class Activation { installed, none };

    explicit PrivateBus(Activation activation = Activation::installed);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection to the bus under `name` (each is a peer of its own); closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryFile m_config;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace brenlux::test
