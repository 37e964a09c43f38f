// Runs the library as the app does (the library model, the pins and workspaces controllers and
// the recent visits over the real store files) and changes it at random until it is killed:
// pins, unpins that run out their undo time, moves, new, renamed and removed workspaces, app
// activations and removed recents. Every store write is reported, each line flushed at once:
//   loaded <store> <fingerprint>   what the start-up load read
//   ready                          once the library stands
//   begin <store> <fingerprint>    before a save of that content
//   saved <store> <fingerprint>    after the save, once the store reads it back
//   store_crash_writer <store folder> <first save number>
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "library/LibraryModel.h"
#include "persistence/BrenluxStore.h"
#include "persistence/CrashTestLists.h"
#include "persistence/PinnedAppsPersistence.h"
#include "persistence/RecentVisits.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesPersistence.h"
#include "persistence/WorkspacesStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

using namespace brenlux;
using brenlux::test::fingerprint;

namespace {

void report(const char* what, const char* store, const QByteArray& fingerprint)
{
    std::printf("%s %s %s\n", what, store, fingerprint.constData());
    std::fflush(stdout);
}

// A store seen through the interface its controller uses, reporting each load and save.
template <typename Interface, typename Store, typename Records>
class ReportingStore final : public Interface {
public:
    ReportingStore(Store& store, const char* name)
        : m_store(store)
        , m_name(name)
    {
    }
    Records loadAll() const override
    {
        Records records = m_store.loadAll();
        if (!m_loaded) {
            m_loaded = true;
            report("loaded", m_name, fingerprint(records));
        }
        return records;
    }
    bool save(const Records& records) override
    {
        const QByteArray expected = fingerprint(records);
        report("begin", m_name, expected);
        if (!m_store.save(records)) {
            std::fprintf(stderr, "%s save failed: %s\n", m_name, qPrintable(m_store.lastSaveError().value_or(QString())));
            std::exit(1);
        }
        if (fingerprint(m_store.loadAll()) != expected) {
            std::fprintf(stderr, "%s holds something else than was saved\n", m_name);
            std::exit(1);
        }
        report("saved", m_name, expected);
        return true;
    }

private:
    Store& m_store;
    const char* m_name;
    mutable bool m_loaded = false;
};

class Activations final : public AppActivationSource {
public:
    void start() override {}
};

QString appID(int k)
{
    return QStringLiteral("org.crash.App%1").arg(k);
}

bool usable(const PersistentStore& store, const char* name)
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
    const qint64 first = QByteArray(argv[2]).toLongLong();
    auto location = [&](const char* fileName) { return StoreLocation::file(folder.filePath(QLatin1String(fileName))); };
    RecentsStore recentsFile(location(RecentsStore::fileName));
    BrenluxStore pinsFile(location(BrenluxStore::fileName));
    WorkspacesStore workspacesFile(location(WorkspacesStore::fileName));
    if (!usable(recentsFile, "recents") || !usable(pinsFile, "pins") || !usable(workspacesFile, "workspaces")) {
        return 1;
    }
    ReportingStore<PinnedAppsStoring, BrenluxStore, QList<PinnedAppRecord>> pinsStore(pinsFile, test::kCrashPinsStore);
    ReportingStore<RecentVisitsStoring, RecentsStore, QList<RecentVisitRecord>> recentsStore(
        recentsFile, test::kCrashRecentsStore);
    ReportingStore<SavedWorkspacesStoring, WorkspacesStore, QList<SavedWorkspaceRecord>> workspacesStore(
        workspacesFile, test::kCrashWorkspacesStore);

    // Each run starts an hour after the one before, so that its recents are the newest.
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC).addSecs(first / 1'000'000 * 3600));
    ManualScheduler scheduler(&clock);
    const BundlePathLookup noPath = [](const QString&) { return std::optional<QString>(); };

    // The start-up steps of the app's library.
    PinnedAppsPersistence pins(pinsStore, clock);
    WorkspacesPersistence workspaces(workspacesStore, clock);
    LibraryOverviewContent content;
    content.pinned = pins.loadPinnedItems(noPath);
    content.workspaces = workspaces.loadWorkspaces(noPath);
    LibraryWorkspaceCandidates candidates;
    for (int k = 0; k < 12; ++k) {
        candidates.apps.append({kLibraryAppIDPrefix + appID(k), QStringLiteral("App %1").arg(k), {}});
    }
    LibraryModel library(content, candidates, clock, scheduler);
    pins.observe(library);
    workspaces.observe(library);
    Activations activations;
    RecentVisits recents(recentsStore, nullptr, activations, clock, QTimeZone::utc(), noPath);
    recents.start(library);
    std::printf("ready\n");
    std::fflush(stdout);

    QRandomGenerator random(quint32(first / 1'000'000) + 1);
    const auto pick = [&](qsizetype count) { return qsizetype(random.bounded(quint32(std::max<qsizetype>(count, 1)))); };
    for (qint64 n = first;; ++n) {
        const auto& pinned = library.content().pinned;
        const auto& saved = library.content().workspaces;
        const auto& recent = library.content().recents;
        const quint32 roll = random.bounded(100u);
        if (roll < 25 && pinned.size() < 40) {
            const int k = int(random.bounded(60u));
            library.pin({kLibraryAppIDPrefix + appID(k), QStringLiteral("App %1 (%2)").arg(k).arg(n), std::nullopt,
                         QStringLiteral("App %1").arg(k), {}, LeftPanelResultKind::app});
        } else if (roll < 42 && !pinned.isEmpty()) {
            // Unpinned, then the undo time runs out and the model commits it.
            const QString id = pinned.at(pick(pinned.size())).id;
            library.unpin(id);
            scheduler.advance(LibraryModel::kUndoTime + std::chrono::seconds(1));
        } else if (roll < 50 && pinned.size() > 1) {
            const QString id = pinned.at(pick(pinned.size())).id;
            library.movePinned(id, int(pick(pinned.size())));
        } else if (roll < 60 && saved.size() < 15) {
            QSet<QString> apps;
            for (int i = 0, count = 1 + int(random.bounded(5u)); i < count; ++i) {
                apps.insert(candidates.apps.at(pick(candidates.apps.size())).id);
            }
            library.createWorkspace(QStringLiteral("Workspace %1").arg(n), apps, {});
        } else if (roll < 66 && !saved.isEmpty()) {
            const QString id = saved.at(pick(saved.size())).id;
            library.renameWorkspaceTo(id, QStringLiteral("Renamed %1").arg(n));
        } else if (roll < 72 && !saved.isEmpty()) {
            const QString id = saved.at(pick(saved.size())).id;
            library.removeWorkspace(id);
        } else if (roll < 94) {
            const int k = int(random.bounded(80u));
            activations.onActivate(appID(k), QStringLiteral("App %1").arg(k));
        } else if (!recent.isEmpty()) {
            const QString id = recent.at(pick(recent.size())).id;
            library.removeRecent(id);
            scheduler.advance(LibraryModel::kUndoTime + std::chrono::seconds(1));
        }
        scheduler.advance(std::chrono::seconds(1));
    }
}
