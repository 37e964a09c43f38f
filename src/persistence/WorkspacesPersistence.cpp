#include "persistence/WorkspacesPersistence.h"

#include "core/Clock.h"
#include "core/RelativeTime.h"
#include "library/LibraryModel.h"
#include "system/AppListItem.h"

#include <QCoreApplication>
#include <QPointer>

namespace brenlux {

WorkspacesPersistence::WorkspacesPersistence(SavedWorkspacesStoring& store, const Clock& clock)
    : m_store(store)
    , m_clock(clock)
{
}

QList<LibraryWorkspace> WorkspacesPersistence::libraryWorkspaces(const QList<SavedWorkspaceRecord>& records,
                                                                 const QDateTime& now,
                                                                 const BundlePathLookup& bundlePath)
{
    QList<LibraryWorkspace> rows;
    for (const auto& record : records) {
        LibraryWorkspace row;
        row.id = record.id;
        row.name = record.name;
        for (const auto& app : record.apps) {
            LibraryApp item;
            item.id = kLibraryAppIDPrefix + app.bundleIdentifier;
            item.name = app.name;
            item.icon.bundlePath = bundlePath ? bundlePath(app.bundleIdentifier) : std::nullopt;
            row.items.append(item);
        }
        row.lastOpened = record.lastOpenedAt
            ? QCoreApplication::translate("Library", "Last opened %1").arg(relativeDateTimeText(*record.lastOpenedAt, now))
            : QCoreApplication::translate("Library", "Not opened yet");
        row.details = LibraryWorkspaceDetails {row.items, {}};
        row.lastOpenedAt = record.lastOpenedAt;
        rows.append(row);
    }
    return rows;
}

QList<SavedWorkspaceRecord> WorkspacesPersistence::savedRecords(const QList<LibraryWorkspace>& workspaces)
{
    QList<SavedWorkspaceRecord> records;
    for (const auto& workspace : workspaces) {
        if (workspace.id == QLatin1String("session.last")) {
            continue;
        }
        SavedWorkspaceRecord record {workspace.id, workspace.name, {}, workspace.lastOpenedAt};
        if (workspace.details) {
            for (const auto& app : workspace.details->apps) {
                if (const auto bundle = libraryBundleID(app.id)) {
                    record.apps.append({*bundle, app.name});
                }
            }
        }
        records.append(record);
    }
    return records;
}

QList<LibraryWorkspace> WorkspacesPersistence::loadWorkspaces(const BundlePathLookup& bundlePath) const
{
    return libraryWorkspaces(m_store.loadAll(), m_clock.now(), bundlePath);
}

void WorkspacesPersistence::observe(LibraryModel& library)
{
    m_lastSeen = library.content().workspaces;
    QPointer<LibraryModel> guard(&library);
    m_subscription = library.subscribeChanges([this, guard] {
        if (!guard || guard->content().workspaces == m_lastSeen) {
            return;
        }
        // After a failed save the list counts as unsaved, so the next change notice tries again.
        if (saveWorkspaces(guard->content().workspaces)) {
            m_lastSeen = guard->content().workspaces;
        } else {
            m_lastSeen.reset();
        }
    });
}

bool WorkspacesPersistence::saveWorkspaces(const QList<LibraryWorkspace>& workspaces)
{
    if (!m_store.save(savedRecords(workspaces))) {
        return false;
    }
    ++m_saves;
    return true;
}

LibraryWorkspaceCandidates workspaceCandidates(const QList<AppListItem>& appRows)
{
    LibraryWorkspaceCandidates candidates;
    QSet<QString> seen;
    for (const auto& row : appRows) {
        if (!row.pinID || !libraryBundleID(*row.pinID) || seen.contains(*row.pinID)) {
            continue;
        }
        seen.insert(*row.pinID);
        candidates.apps.append({*row.pinID, row.name, row.icon.value_or(AppListIcon {})});
    }
    return candidates;
}

} // namespace brenlux
