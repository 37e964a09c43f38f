#pragma once

#include "core/Subscription.h"
#include "services/MediaRemoteAdapterFiles.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <chrono>
#include <functional>
#include <memory>


namespace brenlux {

class Scheduler;
class SerialQueue;
class SystemNowPlayingLines;

// Runs the now-playing helper in streaming mode, hands every state its lines describe to the main
// thread, restarts it up to five times (after 2, 4, 6, 8 and 10 seconds) when it ends on its own,
// and terminates it when stopped. Output of an ended or stopped launch is dropped by its number.
class SystemNowPlayingStream final : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxRestarts = 5;
    // How long stop() waits for the helper after asking it to end, and again after killing it.
    static constexpr std::chrono::milliseconds kStopWait {1000};

    SystemNowPlayingStream(MediaRemoteAdapterFiles files, Scheduler& scheduler, QObject* parent = nullptr);
    ~SystemNowPlayingStream() override;

    // Launches the helper once; callers check `stopped` first.
    void start();
    // Marks the stream stopped and ends the helper before it returns (terminate, then kill when
    // it is still running after kStopWait); nothing restarts it.
    void stop();

    std::function<void(const QJsonObject&)> onState;
    std::function<void()> onEnded;
    std::function<void(const QString&)> diagnostics;

    bool isStopped() const { return m_stopped; }
    void setStopped(bool stopped) { m_stopped = stopped; }
    bool isRunning() const { return m_process != nullptr; }
    int restarts() const { return m_restarts; }
    qint64 processId() const;

private:
    void handleEnd(int status, quint64 launch);
    void deliver(const QJsonObject& state, quint64 launch);
    void log(const QString& line) const;

    MediaRemoteAdapterFiles m_files;
    Scheduler& m_scheduler;
    SerialQueue& m_queue;
    QPointer<QProcess> m_process;
    int m_restarts = 0;
    bool m_stopped = false;
    quint64 m_launchNumber = 0;
    Subscription m_restart;
};

} // namespace brenlux
