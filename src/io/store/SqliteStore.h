#pragma once

#include "io/store/StoreModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>

namespace brenlux {

// Which rows of an entity a fetch or a delete touches.
struct StoreFilter {
    enum class Kind { all, oneOf, lessThan };

    Kind kind = Kind::all;
    QString attribute;
    QVariantList values; // oneOf: the accepted values; lessThan: one bound

    static StoreFilter all() { return {}; }
    static StoreFilter oneOf(const QString& attribute, QVariantList values) { return {Kind::oneOf, attribute, std::move(values)}; }
    static StoreFilter lessThan(const QString& attribute, const QVariant& bound) { return {Kind::lessThan, attribute, {bound}}; }
};

// One SQLite database behind a store: opens the file (or memory), builds the schema from the
// model, records the model version, and runs every change as one transaction that is rolled
// back whole when any step fails. Every value reaches SQLite as a bound parameter; table and
// column names come only from the model. The connection is QtSql's; reads and the file
// controls it lacks go to the SQLite connection under it. A file's -wal and -shm companions
// are kept, emptied, when the store closes, for the next open.
//
// The store is opened once: when the open fails, loadError() says why (logged once) and the
// store stays unusable (reads give nothing, writes fail). A file that SQLite reports as damaged
// is renamed aside ("<file>.damaged-<seconds>", with its -wal and -shm companions), where it
// stays for inspection, and a fresh file is opened in its place for the rest of the run;
// damage() keeps why. The rows SQLite can still read in the damaged copy are copied into the
// fresh file, as they were stored (readers skip what is not whole). Every failed write is logged with its cause; where the file system
// refuses writes (a read-only mount, an immutable file, a folder without permission), the
// cause names the path and the reason. Where the disk takes no writes and the file can only
// be read, the store opens it for reading: its rows show and every write fails.
//
// Confined to the thread that made it (the main thread).
class SqliteStore {
public:
    // Opens the store over `model`, which must outlive it (each store class keeps one model for
    // the whole process). `refusal`, when given, leaves the store unusable with that reason and
    // touches no file (used when another instance owns the stores).
    SqliteStore(const StoreModel& model, StoreLocation location, std::optional<QString> refusal = std::nullopt);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const StoreModel& model() const { return m_model; }
    const StoreLocation& location() const { return m_location; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    // Why a store opened for reading only (the disk takes no writes) saves nothing in this run.
    const std::optional<QString>& notWritten() const { return m_notWritten; }
    bool isUsable() const;

    // Lets SQLite give back the pages it keeps cached for every store open on the calling
    // thread; they are read from the file again when next needed. Returns how many stores did.
    static int releaseCachedPages();

    // The named attributes of the rows of an entity that pass the filter, sorted by `orderBy`
    // ascending when given: one list per row, its values in the order of `attributes`. Values
    // come back typed by the model: text as QString, 64-bit integers as qint64, reals as double,
    // dates as QDateTime (UTC). A stored value of another kind, or none, comes back as an invalid
    // QVariant; readers skip such rows. None when the store is unusable, a name is not one of
    // the entity's attributes or the query fails.
    std::optional<QList<QVariantList>> fetch(const QString& entity, const QStringList& attributes,
                                             const StoreFilter& filter = {}, const QString& orderBy = {}) const;

    // The steps of one write; each answers false on failure, after which the body should stop.
    class Transaction {
    public:
        bool deleteRows(const QString& entity, const StoreFilter& filter = {});
        // Inserts one row; attributes missing from `values` are written as no value.
        bool insert(const QString& entity, const QVariantMap& values);

    private:
        friend class SqliteStore;
        explicit Transaction(SqliteStore& store) : m_store(store) {}
        bool fail(const QString& text);

        SqliteStore& m_store;
        std::map<QString, QSqlQuery> m_inserts;
        QString m_error;
    };

    // Runs `body` inside one transaction and commits it when the body answers true. Answers
    // none on success, else the error's text (logged); on failure nothing of the body stays.
    // An unusable store answers its load error without running the body.
    std::optional<QString> write(const std::function<bool(Transaction&)>& body);

    // The name of the file's damaged copy, when the open moved one aside.
    const QString& damagedCopyPath() const { return m_damagedCopyPath; }
    // Why the file was moved aside, when it was.
    const std::optional<QString>& damage() const { return m_damage; }
    // How many rows of the damaged copy were read back into the fresh file.
    int recoveredRows() const { return m_recoveredRows; }
    // How many rows of the damaged copy could not be read back: none when unknown (SQLite can't
    // walk its pages); reckoned from the pages it can read when some could not be
    // (unrecoveredRowsEstimated()).
    const std::optional<int>& unrecoveredRows() const { return m_unrecoveredRows; }
    bool unrecoveredRowsEstimated() const { return m_unrecoveredEstimated; }

private:
    QSqlDatabase database() const;
    void open();
    bool prepareFile();
    bool checkIntegrity();
    bool buildSchema();
    void failOpen(const QString& domain, int code, const QString& description);
    void failOpen(const QSqlError& error);
    // SQLite's text of an error, with the file system's reason when it refuses writes.
    QString describeFailure(const QSqlError& error) const;
    // The file's path, or ":memory:", for the log.
    QString shownPath() const;
    void moveDamagedFileAside();
    void recoverRows();
    void closeConnection();
    std::optional<QString> runTransaction(const std::function<bool(Transaction&)>& body);

    const StoreModel& m_model; // the class's shared model, alive for the whole process
    StoreLocation m_location;
    std::optional<QString> m_loadError;
    std::optional<QString> m_damage;
    std::optional<QString> m_notWritten;
    QString m_connectionName;
    QString m_damagedCopyPath;
    int m_recoveredRows = 0;
    std::optional<int> m_unrecoveredRows;
    bool m_unrecoveredEstimated = false;
    bool m_open = false;
    bool m_readOnly = false; // opened for reading only: the disk takes no writes
};

// The texts of SQLite's own error, as the store reports it.
QString describeStoreError(const QSqlError& error);

} // namespace brenlux
