#pragma once

#include "services/AudioOutputMenu.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace brenlux::test {

// A PulseAudio server of the test's own on a socket in a temporary folder, with null sinks.
class PulseServer {
public:
    PulseServer()
    {
        const QString socket = m_folder.filePath("native");
        QFile script(m_folder.filePath("server.pa"));
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                    "load-module module-null-sink sink_name=alpha sink_properties=device.description=Alpha\n"
                                    "load-module module-null-sink sink_name=beta sink_properties=device.description=Beta\n")
                         .arg(socket)
                         .toUtf8());
        script.close();
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("XDG_RUNTIME_DIR", m_folder.path());
        m_environment.insert("HOME", m_folder.path());
    }
    ~PulseServer() { stop(); }

    bool start()
    {
        m_server.setProcessEnvironment(m_environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start("pulseaudio", {"-n", "-F", m_folder.filePath("server.pa"), "--daemonize=no",
                                      "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
                                      "--log-target=stderr", "--log-level=error"});
        return m_server.waitForStarted(5000)
            && waitUntil([&] { return pactl({"info"}) || m_server.state() == QProcess::NotRunning; }, 10000)
            && m_server.state() == QProcess::Running;
    }
    void stop()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    bool pactl(const QStringList& arguments)
    {
        QProcess client;
        client.setProcessEnvironment(m_environment);
        client.start("pactl", arguments);
        return client.waitForFinished(5000) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    }

private:
    QTemporaryDir m_folder;
    QProcessEnvironment m_environment;
    QProcess m_server;
};

inline bool havePulseAudio()
{
    return !QStandardPaths::findExecutable("pulseaudio").isEmpty() && !QStandardPaths::findExecutable("pactl").isEmpty();
}

// A provider with fixed answers, for the menu's own rules.
class FixedOutputs final : public AudioOutputProviding {
public:
    std::vector<AudioOutputDevice> outputDevices() override { return devices; }
    std::optional<QString> defaultOutputDevice() override { return current; }
    void setDefaultOutputDevice(const QString& name) override { chosen << name; }

    std::vector<AudioOutputDevice> devices;
    std::optional<QString> current;
    QStringList chosen;
};

inline QStringList describe(QMenu* menu)
{
    QStringList items;
    for (QAction* action : menu->actions()) {
        items << QStringLiteral("%1%2%3").arg(action->isEnabled() ? "" : "-", action->isChecked() ? "*" : "", action->text());
    }
    return items;
}

} // namespace brenlux::test
