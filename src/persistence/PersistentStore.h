#pragma once

#include "platform/store/SqliteStore.h"

#include <QString>

#include <optional>

namespace brenlux {

// What the five stores share: the database, where it lives, and the texts of the last load
// and save failures. Stores never throw: reads give empty results on an unusable store or a
// failed query, writes answer false and leave the file with its previous rows.
class PersistentStore {
public:
    using Location = StoreLocation;

    const Location& location() const { return m_database.location(); }
    // Set only while the store is opened, never cleared.
    const std::optional<QString>& loadError() const { return m_database.loadError(); }
    // The description of the latest failed write; cleared by a successful save.
    const std::optional<QString>& lastSaveError() const { return m_lastSaveError; }
    bool isUsable() const { return m_database.isUsable(); }
    // The path a damaged file was moved to while opening, if that happened.
    const QString& damagedCopyPath() const { return m_database.damagedCopyPath(); }

protected:
    PersistentStore(const StoreModel& model, Location location, std::optional<QString> refusal)
        : m_database(model, std::move(location), std::move(refusal))
    {
    }
    ~PersistentStore() = default;

    // Runs one write and keeps its outcome in lastSaveError(); answers whether it was saved.
    bool saveRecorded(const std::function<bool(SqliteStore::Transaction&)>& body)
    {
        if (!isUsable()) {
            return false;
        }
        const std::optional<QString> failure = m_database.write(body);
        m_lastSaveError = failure;
        return !failure;
    }

    SqliteStore m_database;
    std::optional<QString> m_lastSaveError;
};

} // namespace brenlux
