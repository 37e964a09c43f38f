#include "persistence/WorkspacesStore.h"

#include "persistence/StoreFolder.h"
#include "persistence/StoreRows.h"

#include <QHash>
#include <QSet>

namespace brenlux {

namespace {
const QString kWorkspace = QStringLiteral("SavedWorkspace");
const QString kApp = QStringLiteral("SavedWorkspaceApp");
} // namespace

const StoreModel& WorkspacesStore::model()
{
    static const StoreModel shared{
        QStringLiteral("WorkspacesModelV1"),
        {StoreEntity{kWorkspace,
                     {{QStringLiteral("id"), AttributeType::string},
                      {QStringLiteral("name"), AttributeType::string},
                      {QStringLiteral("position"), AttributeType::integer64},
                      {QStringLiteral("lastOpenedAt"), AttributeType::date, true}},
                     {{QStringLiteral("id")}}},
         StoreEntity{kApp,
                     {{QStringLiteral("workspaceID"), AttributeType::string},
                      {QStringLiteral("position"), AttributeType::integer64},
                      {QStringLiteral("bundleIdentifier"), AttributeType::string},
                      {QStringLiteral("name"), AttributeType::string}},
                     {}}}};
    return shared;
}

WorkspacesStore::WorkspacesStore(Location location, std::optional<QString> refusal)
    : PersistentStore(model(), std::move(location), std::move(refusal))
{
}

std::unique_ptr<WorkspacesStore> WorkspacesStore::makeDefault(const SingleInstanceLock& lock)
{
    return std::make_unique<WorkspacesStore>(defaultStoreLocation(QString::fromLatin1(fileName)), storeRefusal(lock));
}

QList<SavedWorkspaceRecord> WorkspacesStore::loadAll() const
{
    enum WorkspaceColumn { id, name, lastOpenedAt };
    enum AppColumn { workspaceID, bundleIdentifier, appName };
    const auto workspaceRows = m_database.fetch(
        kWorkspace, {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("lastOpenedAt")}, StoreFilter::all(),
        rows::kPosition);
    const auto appRows = m_database.fetch(
        kApp, {QStringLiteral("workspaceID"), QStringLiteral("bundleIdentifier"), QStringLiteral("name")},
        StoreFilter::all(), rows::kPosition);
    if (!workspaceRows || !appRows) {
        return {};
    }
    // App rows come sorted by their own positions, so each group keeps its workspace's order.
    QHash<QString, QList<SavedWorkspaceAppRecord>> appsByWorkspace;
    for (const QVariantList& row : *appRows) {
        const auto workspace = rows::text(row, AppColumn::workspaceID);
        const auto bundle = rows::key(row, AppColumn::bundleIdentifier);
        const auto name = rows::text(row, AppColumn::appName);
        if (!workspace || !bundle || !name) {
            continue;
        }
        appsByWorkspace[*workspace].append({*bundle, *name});
    }
    QList<SavedWorkspaceRecord> workspaces;
    workspaces.reserve(workspaceRows->size());
    for (const QVariantList& row : *workspaceRows) {
        const auto workspace = rows::key(row, WorkspaceColumn::id);
        const auto name = rows::text(row, WorkspaceColumn::name);
        if (!workspace || !name) {
            continue;
        }
        workspaces.append({*workspace, *name, appsByWorkspace.value(*workspace), rows::date(row, WorkspaceColumn::lastOpenedAt)});
    }
    return workspaces;
}

bool WorkspacesStore::save(const QList<SavedWorkspaceRecord>& workspaces)
{
    return saveRecorded([&](SqliteStore::Transaction& transaction) {
        if (!transaction.deleteRows(kWorkspace) || !transaction.deleteRows(kApp)) {
            return false;
        }
        QSet<QString> written;
        for (qsizetype index = 0; index < workspaces.size(); ++index) {
            const SavedWorkspaceRecord& workspace = workspaces.at(index);
            if (written.contains(workspace.id)) {
                continue;
            }
            written.insert(workspace.id);
            if (!transaction.insert(kWorkspace, {{QStringLiteral("id"), workspace.id},
                                                 {QStringLiteral("name"), workspace.name},
                                                 {rows::kPosition, qint64(index)},
                                                 {QStringLiteral("lastOpenedAt"),
                                                  workspace.lastOpenedAt ? QVariant(*workspace.lastOpenedAt) : QVariant()}})) {
                return false;
            }
            for (qsizetype appIndex = 0; appIndex < workspace.apps.size(); ++appIndex) {
                const SavedWorkspaceAppRecord& app = workspace.apps.at(appIndex);
                if (!transaction.insert(kApp, {{QStringLiteral("workspaceID"), workspace.id},
                                               {rows::kPosition, qint64(appIndex)},
                                               {QStringLiteral("bundleIdentifier"), app.bundleIdentifier},
                                               {QStringLiteral("name"), app.name}})) {
                    return false;
                }
            }
        }
        return true;
    });
}

} // namespace brenlux
