#pragma once

#include "core/Clock.h"
#include "library/LibraryTypes.h"
#include "persistence/BrenluxStore.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"

namespace brenlux::test {

// The lists that save number `n` writes: their lengths and every id depend on n, so a store
// that mixed two saves can't match any single one.
inline QList<RecentVisitRecord> crashTestVisits(qint64 n)
{
    QList<RecentVisitRecord> visits;
    const int count = 1 + int(n % 97);
    for (int i = 0; i < count; ++i) {
        visits.append({QStringLiteral("visit.%1.%2").arg(n).arg(i), QStringLiteral("app.%1").arg(i % 13),
                       QStringLiteral("App %1").arg(n), QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + n * 1000 + i, Qt::UTC)});
    }
    return visits;
}

// The pinned apps as the library holds them; the writer saves them through the pins controller.
inline QList<LibraryPinnedItem> crashTestPinnedItems(qint64 n)
{
    QList<LibraryPinnedItem> pinned;
    const int count = 1 + int(n % 53);
    for (int i = 0; i < count; ++i) {
        LibraryPinnedItem item;
        item.id = kLibraryAppIDPrefix + QStringLiteral("org.crash.N%1.App%2.desktop").arg(n).arg(i);
        item.title = QStringLiteral("Pinned %1 of save %2").arg(i).arg(n);
        item.kind = LibraryPinnedKind::app;
        pinned.append(item);
    }
    return pinned;
}

// What the pins store holds after the controller saved `crashTestPinnedItems(n)` on a clock
// that stood at `pinnedAt` the whole time.
inline QList<PinnedAppRecord> crashTestPins(qint64 n, const QDateTime& pinnedAt = ManualClock().now())
{
    QList<PinnedAppRecord> records;
    for (const LibraryPinnedItem& item : crashTestPinnedItems(n)) {
        records.append({*libraryBundleID(item.id), item.title, pinnedAt});
    }
    return records;
}

inline QList<SavedWorkspaceRecord> crashTestWorkspaces(qint64 n)
{
    QList<SavedWorkspaceRecord> workspaces;
    const int count = 1 + int(n % 11);
    for (int w = 0; w < count; ++w) {
        SavedWorkspaceRecord workspace{QStringLiteral("workspace.%1.%2").arg(n).arg(w), QStringLiteral("Workspace %1").arg(n), {},
                                       QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + n * 1000 + w, Qt::UTC)};
        for (int a = 0; a < 1 + (n + w) % 7; ++a) {
            workspace.apps.append({QStringLiteral("org.crash.App%1.desktop").arg(a), QStringLiteral("App %1 of %2").arg(a).arg(n)});
        }
        workspaces.append(workspace);
    }
    return workspaces;
}

} // namespace brenlux::test
