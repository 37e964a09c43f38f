// brenlux-now-playing: the now-playing helper that Brenlux runs beside itself.
//
//   brenlux-now-playing stream [--micros] [--debounce=<ms>]
//       writes the shown MPRIS player's state as JSON lines on standard output until it is
//       terminated or its output is closed;
//   brenlux-now-playing send 5|2|4      previous, play/pause, next
//   brenlux-now-playing seek <microseconds>
//       exit 0 when the player took the command, else one of the statuses in MprisNames.h.

#include "MprisNames.h"
#include "NowPlayingStream.h"
#include "PlayerCommands.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <csignal>
#include <unistd.h>

using namespace brenlux::nowplaying;

namespace {

void terminate(int)
{
    ::_exit(0);
}

std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    std::signal(SIGTERM, terminate);
    std::signal(SIGINT, terminate);
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        return exitUsage;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString mode = arguments.constFirst();
    if (mode == QLatin1String("stream")) {
        int debounceMs = 150;
        for (const QString& option : arguments.mid(1)) {
            if (option.startsWith(QLatin1String("--debounce="))) {
                const auto value = wholeNumber(option.mid(11));
                if (!value || *value < 0 || *value > 10'000) {
                    return exitUsage;
                }
                debounceMs = int(*value);
            } else if (option != QLatin1String("--micros")) {
                return exitUsage;
            }
        }
        NowPlayingStream stream(bus, debounceMs);
        if (!stream.start()) {
            return exitNoBus;
        }
        return app.exec();
    }
    if (arguments.size() != 2) {
        return exitUsage;
    }
    const std::optional<qint64> number = wholeNumber(arguments.at(1));
    if (!number) {
        return exitUsage;
    }
    if (!bus.isConnected()) {
        return exitNoBus;
    }
    if (mode == QLatin1String("send")) {
        return runSend(bus, int(*number));
    }
    if (mode == QLatin1String("seek") && *number >= 0) {
        return runSeek(bus, *number);
    }
    return exitUsage;
}
