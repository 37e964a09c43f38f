#pragma once

#include "io/store/SqliteStore.h"

#include <QString>

#include <functional>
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
    // Why a store read from a disk that takes no writes keeps no change in this run.
    const std::optional<QString>& notWritten() const { return m_database.notWritten(); }
    // The description of the latest failed write; cleared by a successful save.
    const std::optional<QString>& lastSaveError() const { return m_lastSaveError; }
    bool isUsable() const { return m_database.isUsable(); }
    // The path a damaged file was moved to while opening, if that happened; the store then
    // goes on with a fresh file.
    const QString& damagedCopyPath() const { return m_database.damagedCopyPath(); }
    // Why the file was moved aside, when it was.
    const std::optional<QString>& damage() const { return m_database.damage(); }
    // How many rows of the damaged copy were read back into the fresh file.
    int recoveredRows() const { return m_database.recoveredRows(); }
    // How many could not be: none when unknown; estimated when some of its pages could not be read.
    const std::optional<int>& unrecoveredRows() const { return m_database.unrecoveredRows(); }
    bool unrecoveredRowsEstimated() const { return m_database.unrecoveredRowsEstimated(); }

    // Told the outcome of every save: none when the rows were written, else why not (for a
    // store that could not be opened, its load error).
    std::function<void(const std::optional<QString>& failure)> onSaveOutcome;

protected:
    PersistentStore(const StoreModel& model, Location location, std::optional<QString> refusal)
        : m_database(model, std::move(location), std::move(refusal))
    {
    }
    ~PersistentStore() = default;

    // Runs one write and tells onSaveOutcome; answers why it failed, none when it was saved.
    // An unusable store writes nothing.
    std::optional<QString> saveRows(const std::function<bool(SqliteStore::Transaction&)>& body)
    {
        const std::optional<QString> failure = m_database.write(body);
        if (onSaveOutcome) {
            onSaveOutcome(failure);
        }
        return failure;
    }

    // Runs one write and keeps its outcome in lastSaveError() (left as it was when the store is
    // unusable); answers whether it was saved.
    bool saveRecorded(const std::function<bool(SqliteStore::Transaction&)>& body)
    {
        const bool usable = isUsable();
        const std::optional<QString> failure = saveRows(body);
        if (usable) {
            m_lastSaveError = failure;
        }
        return !failure;
    }

    SqliteStore m_database;
    std::optional<QString> m_lastSaveError;
};

} // namespace brenlux
