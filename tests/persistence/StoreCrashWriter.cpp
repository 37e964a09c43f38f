// Saves the library's stores (recent visits, pinned apps through their controller, saved
// workspaces) in a loop until it is killed. Prints "ready" once the stores are open, then
// "begin N" before and "saved N" after every round of saves, each line flushed at once.
//   store_crash_writer <store folder> <first save number>
#include "core/Clock.h"
#include "persistence/BrenluxStore.h"
#include "persistence/CrashTestLists.h"
#include "persistence/PinnedAppsPersistence.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

bool usable(const brenlux::PersistentStore& store, const char* name)
{
    if (!store.isUsable()) {
        std::fprintf(stderr, "%s unusable: %s\n", name, qPrintable(store.loadError().value_or(QString())));
    }
    return store.isUsable();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_crash_writer <store folder> <first save number>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    auto location = [&](const char* fileName) { return brenlux::StoreLocation::file(folder.filePath(QLatin1String(fileName))); };
    brenlux::RecentsStore recents(location(brenlux::RecentsStore::fileName));
    brenlux::BrenluxStore pinsStore(location(brenlux::BrenluxStore::fileName));
    brenlux::WorkspacesStore workspaces(location(brenlux::WorkspacesStore::fileName));
    if (!usable(recents, "recents") || !usable(pinsStore, "pins") || !usable(workspaces, "workspaces")) {
        return 1;
    }
    const brenlux::ManualClock clock;
    brenlux::PinnedAppsPersistence pins(pinsStore, clock);
    std::printf("ready\n");
    std::fflush(stdout);
    for (qint64 n = QByteArray(argv[2]).toLongLong();; ++n) {
        std::printf("begin %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
        if (!recents.save(brenlux::test::crashTestVisits(n))) {
            std::fprintf(stderr, "recents save %lld failed\n", static_cast<long long>(n));
            return 1;
        }
        pins.savePinned(brenlux::test::crashTestPinnedItems(n));
        if (pinsStore.loadAll() != brenlux::test::crashTestPins(n)) {
            std::fprintf(stderr, "pins save %lld failed\n", static_cast<long long>(n));
            return 1;
        }
        if (!workspaces.save(brenlux::test::crashTestWorkspaces(n))) {
            std::fprintf(stderr, "workspaces save %lld failed\n", static_cast<long long>(n));
            return 1;
        }
        std::printf("saved %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}
