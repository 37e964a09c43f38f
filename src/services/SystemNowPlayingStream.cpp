#include "services/SystemNowPlayingStream.h"

#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "services/SystemNowPlayingLines.h"

#include <QCoreApplication>
#include <QProcess>

namespace brenlux {

SystemNowPlayingStream::SystemNowPlayingStream(MediaRemoteAdapterFiles files, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_scheduler(scheduler)
    , m_queue(SerialQueue::named(SerialQueue::labelFor(QStringLiteral("system-now-playing"))))
{
}

SystemNowPlayingStream::~SystemNowPlayingStream()
{
    m_restart.reset();
    if (m_process) {
        m_process->disconnect(this);
    }
}

qint64 SystemNowPlayingStream::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void SystemNowPlayingStream::start()
{
    const quint64 launch = ++m_launchNumber;
    auto* process = new QProcess(this);
    m_files.prepare(*process, {QStringLiteral("stream"), QStringLiteral("--micros"), QStringLiteral("--debounce=150")});
    process->setReadChannel(QProcess::StandardOutput);
    auto reader = std::make_shared<SystemNowPlayingLines>();
    QPointer<SystemNowPlayingStream> self(this);
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process, reader, self, launch] {
        QByteArray chunk = process->readAllStandardOutput();
        if (chunk.isEmpty()) {
            return;
        }
        m_queue.post([reader, self, launch, chunk = std::move(chunk)] {
            for (QJsonObject& state : reader->receive(chunk)) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, launch, state = std::move(state)] {
                        if (self) {
                            self->deliver(state, launch);
                        }
                    },
                    Qt::QueuedConnection);
            }
        });
    });
    connect(process, &QProcess::finished, this, [this, process, launch](int exitCode, QProcess::ExitStatus) {
        process->deleteLater();
        handleEnd(exitCode, launch);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, launch](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) {
            return;
        }
        process->deleteLater();
        if (launch == m_launchNumber && m_process == process) {
            m_process = nullptr;
        }
        log(QStringLiteral("system now playing: couldn't start"));
    });
    connect(process, &QProcess::started, this, [this, launch] {
        if (launch == m_launchNumber) {
            log(QStringLiteral("system now playing: started"));
        }
    });
    m_process = process;
    process->start(QIODevice::ReadOnly);
}

void SystemNowPlayingStream::stop()
{
    m_stopped = true;
    ++m_launchNumber;
    m_restart.reset();
    if (m_process) {
        // The helper ends before the stream (and the process object with it) can go: a short
        // wait after the terminate request, then a kill.
        QProcess& process = *m_process;
        process.terminate();
        if (!process.waitForFinished(static_cast<int>(kStopWait.count()))) {
            process.kill();
            process.waitForFinished(static_cast<int>(kStopWait.count()));
        }
    }
    m_process = nullptr;
}

void SystemNowPlayingStream::deliver(const QJsonObject& state, quint64 launch)
{
    if (launch == m_launchNumber && onState) {
        onState(state);
    }
}

void SystemNowPlayingStream::handleEnd(int status, quint64 launch)
{
    if (launch != m_launchNumber) {
        return;
    }
    ++m_launchNumber;
    m_process = nullptr;
    if (m_stopped) {
        return;
    }
    log(QStringLiteral("system now playing: ended (%1)").arg(status));
    if (onEnded) {
        onEnded();
    }
    if (m_restarts >= kMaxRestarts) {
        return;
    }
    ++m_restarts;
    QPointer<SystemNowPlayingStream> self(this);
    m_restart = m_scheduler.schedule(std::chrono::seconds(2 * m_restarts), [self] {
        if (self && !self->m_stopped && !self->m_process) {
            self->start();
        }
    });
}

void SystemNowPlayingStream::log(const QString& line) const
{
    if (diagnostics) {
        diagnostics(line);
    }
}

} // namespace brenlux
