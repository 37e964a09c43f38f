#include "services/SystemPlayerControl.h"

#include <QCoroProcess>
#include <QProcess>


namespace brenlux {

SystemPlayerControl::SystemPlayerControl(MediaRemoteAdapterFiles files, std::chrono::milliseconds timeLimit)
    : m_files(std::move(files))
    , m_timeLimit(timeLimit)
{
}

QStringList SystemPlayerControl::sendArguments(PlayerCommand command)
{
    switch (command) {
    case PlayerCommand::previous: return {QStringLiteral("send"), QStringLiteral("5")};
    case PlayerCommand::playPause: return {QStringLiteral("send"), QStringLiteral("2")};
    case PlayerCommand::next: return {QStringLiteral("send"), QStringLiteral("4")};
    }
    return {};
}

QString SystemPlayerControl::seekMicros(double seconds)
{
    return QString::number(positionMicros(seconds));
}

QCoro::Task<PlayerControlResult> SystemPlayerControl::run(QStringList arguments) const
{
    auto process = std::make_unique<QProcess>();
    m_files.prepare(*process, arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    const auto limit = m_timeLimit;
    auto waiter = qCoro(*process);
    const bool started = co_await waiter.start(QIODevice::ReadOnly, limit);
    if (!started) {
        process->kill();
        process->waitForFinished(1000);
        co_return PlayerControlResult::failed(-1);
    }
    const bool finished = co_await waiter.waitForFinished(limit);
    if (!finished) {
        // Killed outright: a helper that ignores SIGTERM must not hang the command.
        process->kill();
        process->waitForFinished(1000);
        co_return PlayerControlResult::failed(-1);
    }
    if (process->exitStatus() != QProcess::NormalExit) {
        co_return PlayerControlResult::failed(-1);
    }
    const int status = process->exitCode();
    co_return status == 0 ? PlayerControlResult::sent() : PlayerControlResult::failed(status);
}

QCoro::Task<PlayerControlResult> SystemPlayerControl::send(PlayerCommand command) const
{
    return run(sendArguments(command));
}

QCoro::Task<PlayerControlResult> SystemPlayerControl::seek(double seconds) const
{
    return run({QStringLiteral("seek"), seekMicros(seconds)});
}

NowPlayingControl::NowPlayingControl(std::shared_ptr<PlayerControlling> scripted,
                                     std::optional<SystemPlayerControl> system)
    : m_scripted(std::move(scripted))
    , m_system(std::move(system))
{
}

QCoro::Task<PlayerControlResult> NowPlayingControl::send(PlayerCommand command, MusicPlayer player)
{
    if (player == MusicPlayer::system) {
        if (!m_system) {
            co_return PlayerControlResult::failed(-1);
        }
        co_return co_await m_system->send(command);
    }
    if (!m_scripted) {
        co_return PlayerControlResult::notRunning();
    }
    co_return co_await m_scripted->send(command, player);
}

QCoro::Task<PlayerControlResult> NowPlayingControl::seek(double seconds, MusicPlayer player)
{
    if (player == MusicPlayer::system) {
        if (!m_system) {
            co_return PlayerControlResult::failed(-1);
        }
        co_return co_await m_system->seek(seconds);
    }
    if (!m_scripted) {
        co_return PlayerControlResult::notRunning();
    }
    co_return co_await m_scripted->seek(seconds, player);
}

} // namespace brenlux
