#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace brenlux::test {

// A Chromium with an unpacked extension (none when `extension` is empty), in its own process
// group; the whole group goes with it. Its profile is the default one of the home that
// `environment` names.
class ChromiumProcess {
public:
    ChromiumProcess(const QString& program, const QString& extension, const QString& logFile, const QStringList& urls,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                    const QStringList& extraArguments = {})
    {
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(logFile);
        QStringList arguments {
            // Tests may run as root, where the browser's sandbox refuses to start.
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--no-default-browser-check"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--password-store=basic"),
            QStringLiteral("--window-position=0,0"),
            QStringLiteral("--window-size=1000,700"),
        };
        if (!extension.isEmpty()) {
            arguments.prepend(QStringLiteral("--load-extension=") + extension);
        }
        m_process.start(program, arguments + extraArguments + urls);
    }
    ~ChromiumProcess() { stop(); }
    ChromiumProcess(const ChromiumProcess&) = delete;
    ChromiumProcess& operator=(const ChromiumProcess&) = delete;

    bool started() { return m_process.waitForStarted(10000); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint32 pid() const { return qint32(m_process.processId()); }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) {
            return;
        }
        const pid_t group = pid_t(m_process.processId());
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(15000)) {
            ::kill(-group, SIGKILL);
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

} // namespace brenlux::test
