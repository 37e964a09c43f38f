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
    const auto workspaceRows = m_database.fetch(kWorkspace, StoreFilter::all(), rows::kPosition);
    const auto appRows = m_database.fetch(kApp, StoreFilter::all(), rows::kPosition);
    if (!workspaceRows || !appRows) {
        return {};
    }
    // App rows come sorted by their own positions, so each group keeps its workspace's order.
    QHash<QString, QList<SavedWorkspaceAppRecord>> appsByWorkspace;
    for (const QVariantMap& row : *appRows) {
        const auto workspaceID = rows::text(row, QStringLiteral("workspaceID"));
        const auto bundleIdentifier = rows::key(row, QStringLiteral("bundleIdentifier"));
        const auto name = rows::text(row, QStringLiteral("name"));
        if (!workspaceID || !bundleIdentifier || !name) {
            continue;
        }
        appsByWorkspace[*workspaceID].append({*bundleIdentifier, *name});
    }
    QList<SavedWorkspaceRecord> workspaces;
    for (const QVariantMap& row : *workspaceRows) {
        const auto id = rows::key(row, QStringLiteral("id"));
        const auto name = rows::text(row, QStringLiteral("name"));
        if (!id || !name) {
            continue;
        }
        workspaces.append({*id, *name, appsByWorkspace.value(*id), rows::date(row, QStringLiteral("lastOpenedAt"))});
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
