// Saves the recent-visits store in a loop until it is killed. Prints "ready" once the store is
// open, then "begin N" before and "saved N" after every save, each line flushed at once.
//   store_crash_writer <store file> <first save number>
#include "persistence/CrashTestLists.h"
#include "persistence/RecentsStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_crash_writer <store file> <first save number>\n");
        return 2;
    }
    brenlux::RecentsStore store(brenlux::StoreLocation::file(QString::fromLocal8Bit(argv[1])));
    if (!store.isUsable()) {
        std::fprintf(stderr, "store unusable: %s\n", qPrintable(store.loadError().value_or(QString())));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (qint64 n = QByteArray(argv[2]).toLongLong();; ++n) {
        std::printf("begin %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
        if (!store.save(brenlux::test::crashTestVisits(n))) {
            std::fprintf(stderr, "save %lld failed\n", static_cast<long long>(n));
            return 1;
        }
        std::printf("saved %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}
