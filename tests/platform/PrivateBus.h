#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryFile>

namespace brenlux::test {

// A private session bus for a test, ended with it.
class PrivateBus {
public:
    PrivateBus()
    {
        // No service directories: nothing installed on the machine gets activated on this bus.
        m_config.open();
        m_config.write("<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
        m_config.flush();
        m_daemon.start("dbus-daemon", {"--config-file=" + m_config.fileName(), "--nofork", "--print-address"});
        if (m_daemon.waitForStarted(3000) && m_daemon.waitForReadyRead(3000)) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        }
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(2000);
    }
    QString address() const { return m_address; }

private:
    QTemporaryFile m_config;
    QProcess m_daemon;
    QString m_address;
};

} // namespace brenlux::test
