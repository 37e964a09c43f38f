// Starts the now-playing stream over the given helper and runs until it is killed. Prints
// "helper <pid>" (flushed) once the helper has started.
//   now_playing_stream_parent <helper>
#include "core/Scheduler.h"
#include "services/SystemNowPlayingStream.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: now_playing_stream_parent <helper>\n");
        return 2;
    }
    brenlux::SystemNowPlayingStream stream(brenlux::MediaRemoteAdapterFiles {QString::fromLocal8Bit(argv[1])},
                                           brenlux::QtScheduler::shared());
    stream.diagnostics = [&stream](const QString& line) {
        if (line == QLatin1String("system now playing: started")) {
            std::printf("helper %lld\n", static_cast<long long>(stream.processId()));
            std::fflush(stdout);
        }
    };
    stream.start();
    return app.exec();
}
