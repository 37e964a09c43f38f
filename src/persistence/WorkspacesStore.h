#pragma once

#include "persistence/PersistentStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace brenlux {

class SingleInstanceLock;

struct SavedWorkspaceAppRecord {
    QString bundleIdentifier;
    QString name;

    bool operator==(const SavedWorkspaceAppRecord&) const = default;
};

struct SavedWorkspaceRecord {
    QString id;
    QString name;
    QList<SavedWorkspaceAppRecord> apps; // in the workspace's order; repeats allowed
    std::optional<QDateTime> lastOpenedAt;

    bool operator==(const SavedWorkspaceRecord&) const = default;
};

class SavedWorkspacesStoring {
public:
    virtual ~SavedWorkspacesStoring() = default;
    virtual QList<SavedWorkspaceRecord> loadAll() const = 0;
    // Makes `workspaces` (with their apps) the whole content; the first of repeated ids wins.
    virtual bool save(const QList<SavedWorkspaceRecord>& workspaces) = 0;
};

// The saved workspaces, in "Workspaces.sqlite": entities "SavedWorkspace" and
// "SavedWorkspaceApp", joined by the workspace id when read.
class WorkspacesStore final : public PersistentStore, public SavedWorkspacesStoring {
public:
    static constexpr const char* fileName = "Workspaces.sqlite";
    static constexpr const char* containerName = "Workspaces";

    explicit WorkspacesStore(Location location, std::optional<QString> refusal = std::nullopt);
    static std::unique_ptr<WorkspacesStore> makeDefault(const SingleInstanceLock& lock);
    static const StoreModel& model();

    QList<SavedWorkspaceRecord> loadAll() const override;
    bool save(const QList<SavedWorkspaceRecord>& workspaces) override;
};

} // namespace brenlux
