#include "io/store/SqliteStore.h"

#include "core/Log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimeZone>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

BRENLUX_LOG(lcStore, "store")

namespace brenlux {

namespace {

constexpr int kSqlitePermission = 3;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoError = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;
const QString kDomain = QStringLiteral("SQLite");
const QString kModelVersionKey = QStringLiteral("modelVersion");
// The most a store's write-ahead log keeps on disk after a checkpoint, in bytes.
constexpr int kLogSizeLimit = 1 << 20;

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::string:
        return QStringLiteral("TEXT");
    case AttributeType::integer64:
    case AttributeType::date:
        return QStringLiteral("INTEGER");
    case AttributeType::real:
        return QStringLiteral("REAL");
    }
    return QStringLiteral("TEXT");
}

int nativeCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : -1;
}

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == kSqliteCorrupt || primary == kSqliteNotADatabase;
}

// SQLite says only that it could not open or write a file; these codes may come from the file
// system refusing writes.
bool mayBeRefusedWrite(int code)
{
    const int primary = code & 0xff;
    return primary == kSqlitePermission || primary == kSqliteReadOnly || primary == kSqliteIoError
        || primary == kSqliteCantOpen;
}

// Why the file system refuses to write a store file, asked of the kernel for the folder (which
// must take the file and its -wal and -shm companions) and then the file: "<path>: <reason>",
// empty when both take writes. A read-only mount and an immutable file refuse even root.
QString writeRefusal(const QString& path)
{
    const QFileInfo file(path);
    for (const QString& candidate : {file.absolutePath(), file.absoluteFilePath()}) {
        const QByteArray native = QFile::encodeName(candidate);
        if (::faccessat(AT_FDCWD, native.constData(), F_OK, AT_EACCESS) != 0) {
            continue;
        }
        if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
            const int reason = errno;
            return candidate + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason));
        }
    }
    return {};
}

// Why the folder of a store file takes no new files ("<folder>: <reason>"), or empty. A folder
// not made yet answers for its nearest existing parent, which it would be made in.
QString folderRefusal(const QString& path)
{
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath()) {
        folder = QFileInfo(folder.absolutePath());
    }
    const QString shown = folder.absoluteFilePath();
    if (!folder.isDir()) {
        return shown + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOTDIR));
    }
    const QByteArray native = QFile::encodeName(shown);
    if (::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int reason = errno;
        return shown + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason));
    }
    return {};
}

// Whether `cause` is said for the first time in this run: every store of a folder that takes no
// writes fails for the same reason, which one line says.
bool firstToSay(const QString& cause)
{
    static QMutex lock;
    static QSet<QString> said;
    const QMutexLocker locked(&lock);
    if (said.contains(cause)) {
        return false;
    }
    said.insert(cause);
    return true;
}

// Column `column` of the statement's current row as the model's type says it should be; invalid
// when it is absent or of another kind. SQLite keeps each value's own kind, so a text in a date
// column stays text.
QVariant readValue(sqlite3_stmt* statement, int column, AttributeType type)
{
    const int kind = sqlite3_column_type(statement, column);
    switch (type) {
    case AttributeType::string: {
        if (kind != SQLITE_TEXT) {
            return {};
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    case AttributeType::integer64:
        return kind == SQLITE_INTEGER ? QVariant(qint64(sqlite3_column_int64(statement, column))) : QVariant();
    case AttributeType::real:
        return kind == SQLITE_INTEGER || kind == SQLITE_FLOAT ? QVariant(sqlite3_column_double(statement, column)) : QVariant();
    case AttributeType::date:
        return kind == SQLITE_INTEGER
            ? QVariant(QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(statement, column), Qt::UTC))
            : QVariant();
    }
    return {};
}

// Binds one value made by bindValue: text, whole number, real or no value.
int bindNative(sqlite3_stmt* statement, int place, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return sqlite3_bind_null(statement, place);
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, place, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, place, value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, place, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Whether Qt's driver runs on the SQLite this build calls: the same version, so the same
// layout of a connection. Asked once per process, of the first open connection.
bool driverRunsOnLinkedSqlite(const QSqlDatabase& db)
{
    static const bool same = [&db] {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("SELECT sqlite_version()")) && query.next()
            && query.value(0).toString() == QLatin1String(sqlite3_libversion());
    }();
    return same;
}

// The SQLite connection under a QtSql connection of the SQLite driver, when the driver gives it.
sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A value to bind for an attribute; a null variant writes no value.
QVariant bindValue(const QVariant& value, AttributeType type)
{
    if (!value.isValid() || value.isNull()) {
        return QVariant(QMetaType::fromType<QString>());
    }
    switch (type) {
    case AttributeType::string: {
        // A text never set (a null QString) is the empty text: SQLite would take it for no value.
        const QString text = value.toString();
        return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
    }
    case AttributeType::integer64:
        return value.toLongLong();
    case AttributeType::real:
        return value.toDouble();
    case AttributeType::date: {
        const QDateTime date = value.toDateTime();
        return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant(QMetaType::fromType<QString>());
    }
    }
    return {};
}

QString whereClause(const StoreEntity& entity, const StoreFilter& filter, QVariantList& binds, bool& valid)
{
    valid = true;
    if (filter.kind == StoreFilter::Kind::all) {
        return {};
    }
    const StoreAttribute* attribute = entity.attribute(filter.attribute);
    if (!attribute) {
        valid = false;
        return {};
    }
    if (filter.kind == StoreFilter::Kind::oneOf) {
        if (filter.values.isEmpty()) {
            return QStringLiteral(" WHERE 0");
        }
        QStringList marks;
        for (const QVariant& value : filter.values) {
            marks << QStringLiteral("?");
            binds << bindValue(value, attribute->type);
        }
        return QStringLiteral(" WHERE %1 IN (%2)").arg(quoted(attribute->name), marks.join(QLatin1Char(',')));
    }
    if (filter.values.size() != 1) {
        valid = false;
        return {};
    }
    binds << bindValue(filter.values.first(), attribute->type);
    return QStringLiteral(" WHERE %1 < ?").arg(quoted(attribute->name));
}


struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, DatabaseCloser>;

// How often a scan of a damaged table starts again past rows it could not read, and how far it
// jumps at most.
constexpr int kRecoveryRestarts = 24;
constexpr sqlite3_int64 kRecoveryMaxJump = 1 << 16;

// The model version a damaged copy records, when SQLite can still read it.
std::optional<QString> recordedModelVersion(sqlite3* source)
{
    const QByteArray sql = QStringLiteral("SELECT value FROM %1 WHERE key = ?")
                               .arg(quoted(QString::fromLatin1(kStoreMetadataTable)))
                               .toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(source, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return std::nullopt;
    }
    const Statement statement(prepared);
    const QByteArray key = kModelVersionKey.toUtf8();
    sqlite3_bind_text(prepared, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(prepared) != SQLITE_ROW || sqlite3_column_type(prepared, 0) != SQLITE_TEXT) {
        return std::nullopt;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0)), sqlite3_column_bytes(prepared, 0));
}

// Whether a text among the columns 1 to `count` of the statement's row holds a zero byte.
bool hasZeroInText(sqlite3_stmt* statement, int count)
{
    for (int i = 1; i <= count; ++i) {
        if (sqlite3_column_type(statement, i) != SQLITE_TEXT) {
            continue;
        }
        const auto* text = sqlite3_column_text(statement, i);
        if (std::memchr(text, 0, size_t(sqlite3_column_bytes(statement, i))) != nullptr) {
            return true;
        }
    }
    return false;
}

// Copies the rows of `entity` that SQLite can still read in `source` into `target`, in rowid
// order, each value as it was stored. Where a read fails (a page torn or missing), the scan
// starts again further on, jumping farther at each failure in a row. Answers how many rows
// were written; a row that breaks a uniqueness constraint is left out.
int copyReadableRows(sqlite3* source, sqlite3* target, const StoreEntity& entity)
{
    QStringList columns;
    QStringList marks;
    for (const StoreAttribute& attribute : entity.attributes) {
        columns << quoted(attribute.name);
        marks << QStringLiteral("?");
    }
    const int count = int(columns.size());
    const QByteArray insertText = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(entity.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                                      .toUtf8();
    sqlite3_stmt* preparedInsert = nullptr;
    if (sqlite3_prepare_v2(target, insertText.constData(), int(insertText.size()), &preparedInsert, nullptr) != SQLITE_OK) {
        sqlite3_finalize(preparedInsert);
        return 0;
    }
    const Statement insert(preparedInsert);
    const QByteArray selectText = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                                      .arg(columns.join(QStringLiteral(", ")), quoted(entity.name))
                                      .toUtf8();
    int written = 0;
    sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 jump = 1;
    for (int restart = 0; restart <= kRecoveryRestarts; ++restart) {
        sqlite3_stmt* preparedSelect = nullptr;
        if (sqlite3_prepare_v2(source, selectText.constData(), int(selectText.size()), &preparedSelect, nullptr) != SQLITE_OK) {
            sqlite3_finalize(preparedSelect);
            return written; // the table itself can't be found
        }
        const Statement select(preparedSelect);
        sqlite3_bind_int64(preparedSelect, 1, after);
        int step = SQLITE_ROW;
        bool readAny = false;
        while ((step = sqlite3_step(preparedSelect)) == SQLITE_ROW) {
            // A torn page reads as zeros: cells out of order, or texts cut off by zero bytes.
            const sqlite3_int64 rowid = sqlite3_column_int64(preparedSelect, 0);
            if (rowid <= after) {
                continue;
            }
            readAny = true;
            after = rowid;
            if (hasZeroInText(preparedSelect, count)) {
                continue;
            }
            for (int i = 0; i < count; ++i) {
                sqlite3_bind_value(preparedInsert, i + 1, sqlite3_column_value(preparedSelect, i + 1));
            }
            if (sqlite3_step(preparedInsert) == SQLITE_DONE && sqlite3_changes(target) > 0) {
                ++written;
            }
            sqlite3_reset(preparedInsert);
            sqlite3_clear_bindings(preparedInsert);
        }
        if (step == SQLITE_DONE) {
            break;
        }
        // Past what could not be read: one row on, farther at each failure without a row read.
        if (readAny) {
            jump = 1;
        }
        if (after == std::numeric_limits<sqlite3_int64>::min()) {
            after = 0;
        }
        after += jump;
        jump = std::min(jump * 2, kRecoveryMaxJump);
    }
    return written;
}

// How many rows the table of `entity` held in a damaged copy, reckoned from its pages: the
// cells of the leaf pages SQLite can still read and, for each page it cannot, as many as a
// readable leaf holds on average (then `estimated` is set). None when its pages cannot be walked.
std::optional<int> rowsInPages(sqlite3* source, const StoreEntity& entity, bool& estimated)
{
    const QByteArray sql = "SELECT pagetype, count(*), sum(ncell) FROM dbstat('main') WHERE name = ? GROUP BY pagetype";
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(source, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return std::nullopt;
    }
    const Statement statement(prepared);
    const QByteArray name = entity.name.toUtf8();
    sqlite3_bind_text(prepared, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_int64 leafPages = 0;
    sqlite3_int64 leafCells = 0;
    sqlite3_int64 unreadablePages = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0)),
                              sqlite3_column_bytes(prepared, 0));
        if (type == "leaf") {
            leafPages += sqlite3_column_int64(prepared, 1);
            leafCells += sqlite3_column_int64(prepared, 2);
        } else if (type == "corrupted") {
            unreadablePages += sqlite3_column_int64(prepared, 1);
        }
    }
    if (step != SQLITE_DONE || (leafPages == 0 && unreadablePages > 0)) {
        return std::nullopt;
    }
    if (unreadablePages > 0) {
        estimated = true;
        leafCells += (unreadablePages * leafCells + leafPages / 2) / leafPages;
    }
    return int(std::min<sqlite3_int64>(leafCells, std::numeric_limits<int>::max()));
}

} // namespace

namespace {

// The stores open on this thread, for releasing their cached pages (a connection is used only
// on the thread that opened it).
thread_local std::vector<SqliteStore*> t_openStores;

} // namespace

QString describeStoreError(const QSqlError& error)
{
    const QString database = error.databaseText();
    return database.isEmpty() ? error.text() : database;
}

SqliteStore::SqliteStore(const StoreModel& model, StoreLocation location, std::optional<QString> refusal)
    : m_model(model)
    , m_location(std::move(location))
{
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("brenlux-store-%1").arg(++counter);
    if (refusal) {
        m_loadError = *refusal;
    } else {
        open();
        // A damaged file was moved aside: this run goes on with a fresh file in its place, so
        // that what changes from now on is kept.
        if (m_loadError && !m_damagedCopyPath.isEmpty()) {
            m_damage = m_loadError;
            m_loadError.reset();
            open();
            if (isUsable()) {
                recoverRows();
            }
        }
        // A disk that takes no writes (a read-only folder without the log files SQLite would
        // have to make) still shows what the file holds; saving fails as it would anyway.
        if (m_loadError && m_damagedCopyPath.isEmpty() && m_location.isFile() && QFileInfo(m_location.path).isFile()
            && !writeRefusal(m_location.path).isEmpty()) {
            const std::optional<QString> writable = m_loadError;
            closeConnection();
            m_loadError.reset();
            m_readOnly = true;
            open();
            if (m_loadError) {
                closeConnection();
                m_readOnly = false;
                m_loadError = writable;
            } else {
                m_notWritten = writable;
            }
        }
        // SQLite opens a file that takes no writes for reading without a word: say so now,
        // before the first save fails.
        if (!m_loadError && !m_notWritten && m_open && m_location.isFile()) {
            sqlite3* handle = nativeHandle(database());
            if (handle != nullptr && sqlite3_db_readonly(handle, "main") == 1) {
                const QString refusal = writeRefusal(m_location.path);
                m_notWritten = refusal.isEmpty() ? QStringLiteral("the file is open for reading only") : refusal;
            }
        }
    }
    if (!m_loadError && !m_notWritten) {
        return;
    }
    // A folder that takes no writes is said once, for all the stores in it; each store then
    // says what it does about it without a warning of its own.
    const QString folderCause = m_location.isFile() ? folderRefusal(m_location.path) : QString();
    if (!folderCause.isEmpty() && firstToSay(folderCause)) {
        qCWarning(lcStore).noquote() << "the store folder takes no writes, what changes in this run is not saved:"
                                     << folderCause;
    }
    const QString what = m_loadError
        ? QStringLiteral("can't be used in this run, its rows are not read and changes to it are not saved:")
        : QStringLiteral("is read in this run but not written:");
    const QString why = m_loadError ? *m_loadError : *m_notWritten;
    if (folderCause.isEmpty()) {
        qCWarning(lcStore).noquote() << "the store" << shownPath() << what << why;
    } else {
        qCInfo(lcStore).noquote() << "the store" << shownPath() << what << why;
    }
}

SqliteStore::~SqliteStore()
{
    closeConnection();
}

bool SqliteStore::isUsable() const
{
    return m_open && !m_loadError;
}

int SqliteStore::releaseCachedPages()
{
    int released = 0;
    for (SqliteStore* store : t_openStores) {
        if (!store->isUsable()) {
            continue;
        }
        QSqlQuery shrink(store->database());
        if (shrink.exec(QStringLiteral("PRAGMA shrink_memory"))) {
            ++released;
        }
    }
    return released;
}

QSqlDatabase SqliteStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void SqliteStore::closeConnection()
{
    if (!QSqlDatabase::contains(m_connectionName)) {
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_open = false;
    std::erase(t_openStores, this);
}

void SqliteStore::failOpen(const QString& domain, int code, const QString& description)
{
    m_loadError = QStringLiteral("%1 %2: %3").arg(domain).arg(code).arg(description);
}

void SqliteStore::failOpen(const QSqlError& error)
{
    failOpen(kDomain, nativeCode(error), describeFailure(error));
    if (isDamage(nativeCode(error))) {
        moveDamagedFileAside();
    }
}

QString SqliteStore::shownPath() const
{
    return m_location.isFile() ? m_location.path : QStringLiteral(":memory:");
}

QString SqliteStore::describeFailure(const QSqlError& error) const
{
    QString text = describeStoreError(error);
    if (m_location.isFile() && mayBeRefusedWrite(nativeCode(error))) {
        const QString refusal = writeRefusal(m_location.path);
        if (!refusal.isEmpty()) {
            text += QStringLiteral(" (") + refusal + QLatin1Char(')');
        }
    }
    return text;
}

bool SqliteStore::prepareFile()
{
    namespace fs = std::filesystem;
    const QByteArray file = QFile::encodeName(m_location.path);
    const fs::path folder = fs::path(file.toStdString()).parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        m_loadError = QStringLiteral("couldn't create the store's folder: ") + QString::fromStdString(error.message());
        return false;
    }
    // The stores hold what the user did (the recent tabs' titles and addresses among it): only
    // the user reads them, also in a folder and files an earlier version made open to others.
    // Where the disk takes no changes they stay as they are.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    // A new file is made private before SQLite opens it; its -wal and -shm files take its mode.
    const int made = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made >= 0) {
        ::close(made);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path path((file + suffix).toStdString());
        if (fs::is_regular_file(fs::symlink_status(path, error))) {
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
        }
    }
    return true;
}

void SqliteStore::open()
{
    if (m_location.isFile() && !m_readOnly && !prepareFile()) {
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        if (m_readOnly) {
            // Nothing can change the file while the disk takes no writes, so SQLite reads it
            // without the -shm file it could not make.
            db.setDatabaseName(QUrl::fromLocalFile(m_location.path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
        } else {
            db.setDatabaseName(m_location.isFile() ? m_location.path : QStringLiteral(":memory:"));
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        }
        if (!db.open()) {
            failOpen(db.lastError());
            return;
        }
    }
    m_open = true;
    sqlite3* handle = nativeHandle(database());
    if (handle == nullptr || !driverRunsOnLinkedSqlite(database())) {
        failOpen(kDomain, kSqliteCantOpen,
                 QStringLiteral("Qt's SQLite driver does not run on the SQLite %1 this build uses").arg(QLatin1String(sqlite3_libversion())));
        return;
    }
    if (std::find(t_openStores.begin(), t_openStores.end(), this) == t_openStores.end()) {
        t_openStores.push_back(this);
    }

    QSqlQuery pragma(database());
    if (m_location.isFile() && !m_readOnly) {
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
            failOpen(pragma.lastError());
            return;
        }
        pragma.finish();
        // The -wal and -shm files stay when the last connection closes, emptied, so that the
        // next start opens them instead of making both again (and a close does not delete
        // them). They remain ordinary WAL files for any other connection or build; the size
        // limit is what empties the log at the close and bounds it after each checkpoint.
        int keep = 1;
        sqlite3_file_control(handle, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        if (!pragma.exec(QStringLiteral("PRAGMA journal_size_limit=%1").arg(kLogSizeLimit))) {
            failOpen(pragma.lastError());
            return;
        }
        pragma.finish();
        // In WAL mode a commit survives a crash of the process; a power cut loses at most the
        // last commits, never the file.
        if (!pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
            failOpen(pragma.lastError());
            return;
        }
        pragma.finish();
    }
    if (!checkIntegrity()) {
        return;
    }
    buildSchema();
}

bool SqliteStore::checkIntegrity()
{
    QSqlQuery check(database());
    if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
        failOpen(check.lastError());
        return false;
    }
    const bool fine = check.next() && check.value(0).toString() == QLatin1String("ok");
    if (fine) {
        return true;
    }
    const QString detail = check.value(0).toString();
    check.finish();
    failOpen(kDomain, kSqliteCorrupt,
             QStringLiteral("database disk image is malformed") + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')')));
    moveDamagedFileAside();
    return false;
}

bool SqliteStore::buildSchema()
{
    QSqlDatabase db = database();
    if (!db.transaction()) {
        failOpen(db.lastError());
        return false;
    }
    const auto abandon = [&](const QSqlError& error) {
        db.rollback();
        failOpen(error);
        return false;
    };
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")
                            .arg(quoted(QString::fromLatin1(kStoreMetadataTable))))) {
            return abandon(query.lastError());
        }
        query.prepare(QStringLiteral("SELECT value FROM %1 WHERE key = ?").arg(quoted(QString::fromLatin1(kStoreMetadataTable))));
        query.addBindValue(kModelVersionKey);
        if (!query.exec()) {
            return abandon(query.lastError());
        }
        if (query.next()) {
            const QString stored = query.value(0).toString();
            if (stored != m_model.versionIdentifier) {
                query.finish();
                db.rollback();
                failOpen(QStringLiteral("Brenlux"), 134100,
                         QStringLiteral("the store was made by the model \"%1\", this build reads \"%2\"")
                             .arg(stored, m_model.versionIdentifier));
                return false;
            }
        } else {
            query.finish();
            query.prepare(QStringLiteral("INSERT INTO %1 (key, value) VALUES (?, ?)").arg(quoted(QString::fromLatin1(kStoreMetadataTable))));
            query.addBindValue(kModelVersionKey);
            query.addBindValue(m_model.versionIdentifier);
            if (!query.exec()) {
                return abandon(query.lastError());
            }
        }
        query.finish();
        for (const StoreEntity& entity : m_model.entities) {
            QStringList columns;
            for (const StoreAttribute& attribute : entity.attributes) {
                columns << QStringLiteral("%1 %2%3").arg(quoted(attribute.name), columnType(attribute.type),
                                                         attribute.optional ? QString() : QStringLiteral(" NOT NULL"));
            }
            for (const QStringList& constraint : entity.uniquenessConstraints) {
                QStringList names;
                for (const QString& name : constraint) {
                    names << quoted(name);
                }
                columns << QStringLiteral("UNIQUE (%1)").arg(names.join(QStringLiteral(", ")));
            }
            if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quoted(entity.name), columns.join(QStringLiteral(", "))))) {
                return abandon(query.lastError());
            }
        }
    }
    if (!db.commit()) {
        return abandon(db.lastError());
    }
    return true;
}

void SqliteStore::moveDamagedFileAside()
{
    closeConnection();
    if (!m_location.isFile() || !QFileInfo::exists(m_location.path)) {
        return;
    }
    const QString stamp = QString::number(QDateTime::currentSecsSinceEpoch());
    QString base = m_location.path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(base); ++n) {
        base = m_location.path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    bool moved = QFile::rename(m_location.path, base);
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString companion = m_location.path + QLatin1String(suffix);
        if (QFileInfo::exists(companion)) {
            moved = QFile::rename(companion, base + QLatin1String(suffix)) && moved;
        }
    }
    if (moved) {
        m_damagedCopyPath = base;
        qCWarning(lcStore).noquote() << "damaged store file kept as" << base << "-" << m_loadError.value_or(QString())
                                     << "- a fresh store takes its place";
    } else {
        qCWarning(lcStore).noquote() << "damaged store file" << m_location.path << "could not be moved aside";
    }
}

void SqliteStore::recoverRows()
{
    sqlite3* target = nativeHandle(database());
    if (target == nullptr) {
        return;
    }
    sqlite3* opened = nullptr;
    const QByteArray path = QFile::encodeName(m_damagedCopyPath);
    const int status = sqlite3_open_v2(path.constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const Connection source(opened);
    // Lets SQLite read a file shorter than its header says (a truncated copy); the connection
    // only reads.
    if (status != SQLITE_OK || sqlite3_exec(source.get(), "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return;
    }
    // Rows of another model's file would be read under the wrong names.
    const std::optional<QString> version = recordedModelVersion(source.get());
    if (version && *version != m_model.versionIdentifier) {
        return;
    }
    if (sqlite3_exec(target, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return;
    }
    int recovered = 0;
    std::optional<int> held = 0;
    for (const StoreEntity& entity : m_model.entities) {
        recovered += copyReadableRows(source.get(), target, entity);
        const std::optional<int> rows = held ? rowsInPages(source.get(), entity, m_unrecoveredEstimated) : std::nullopt;
        held = rows ? std::optional<int>(*held + *rows) : std::nullopt;
    }
    if (sqlite3_exec(target, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        recovered = 0;
    }
    m_recoveredRows = recovered;
    if (held) {
        m_unrecoveredRows = std::max(0, *held - recovered);
    }
    qCWarning(lcStore).noquote() << recovered << "rows read back from the damaged store file" << m_damagedCopyPath
                                 << "-"
                                 << (!m_unrecoveredRows ? QStringLiteral("how many could not be is unknown")
                                         : m_unrecoveredEstimated
                                         ? QStringLiteral("about %1 could not be").arg(*m_unrecoveredRows)
                                         : QStringLiteral("%1 could not be").arg(*m_unrecoveredRows));
}

std::optional<QList<QVariantList>> SqliteStore::fetch(const QString& entityName, const QStringList& attributeNames,
                                                      const StoreFilter& filter, const QString& orderBy) const
{
    const StoreEntity* entity = m_model.entity(entityName);
    if (!isUsable() || !entity || attributeNames.isEmpty()) {
        return std::nullopt;
    }
    QList<AttributeType> types;
    types.reserve(attributeNames.size());
    QStringList columns;
    for (const QString& name : attributeNames) {
        const StoreAttribute* attribute = entity->attribute(name);
        if (!attribute) {
            return std::nullopt;
        }
        types.append(attribute->type);
        columns << quoted(attribute->name);
    }
    QVariantList binds;
    bool valid = true;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(entity->name));
    sql += whereClause(*entity, filter, binds, valid);
    if (!valid) {
        return std::nullopt;
    }
    if (!orderBy.isEmpty()) {
        if (!entity->attribute(orderBy)) {
            return std::nullopt;
        }
        sql += QStringLiteral(" ORDER BY %1 ASC").arg(quoted(orderBy));
    }
    // Read straight from SQLite: its UTF-8 text becomes each QString in one conversion, where
    // the driver would have SQLite make UTF-16 and then copy every value through its row cache.
    sqlite3* handle = nativeHandle(database());
    if (handle == nullptr) {
        return std::nullopt;
    }
    const QByteArray statementText = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle, statementText.constData(), int(statementText.size()), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return std::nullopt;
    }
    const Statement statement(prepared);
    for (qsizetype i = 0; i < binds.size(); ++i) {
        if (bindNative(prepared, int(i) + 1, binds.at(i)) != SQLITE_OK) {
            return std::nullopt;
        }
    }
    QList<QVariantList> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(types.size());
        for (qsizetype i = 0; i < types.size(); ++i) {
            row.append(readValue(prepared, int(i), types.at(i)));
        }
        rows.append(std::move(row));
    }
    if (step != SQLITE_DONE) {
        return std::nullopt;
    }
    return rows;
}

bool SqliteStore::Transaction::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool SqliteStore::Transaction::deleteRows(const QString& entityName, const StoreFilter& filter)
{
    const StoreEntity* entity = m_store.m_model.entity(entityName);
    if (!entity) {
        return fail(QStringLiteral("the store has no entity \"%1\"").arg(entityName));
    }
    QVariantList binds;
    bool valid = true;
    const QString sql = QStringLiteral("DELETE FROM %1").arg(quoted(entity->name)) + whereClause(*entity, filter, binds, valid);
    if (!valid) {
        return fail(QStringLiteral("the filter names no attribute of \"%1\"").arg(entityName));
    }
    QSqlQuery query(m_store.database());
    if (!query.prepare(sql)) {
        return fail(m_store.describeFailure(query.lastError()));
    }
    for (const QVariant& bind : binds) {
        query.addBindValue(bind);
    }
    if (!query.exec()) {
        return fail(m_store.describeFailure(query.lastError()));
    }
    return true;
}

bool SqliteStore::Transaction::insert(const QString& entityName, const QVariantMap& values)
{
    const StoreEntity* entity = m_store.m_model.entity(entityName);
    if (!entity) {
        return fail(QStringLiteral("the store has no entity \"%1\"").arg(entityName));
    }
    auto found = m_inserts.find(entityName);
    if (found == m_inserts.end()) {
        QStringList columns;
        QStringList marks;
        for (const StoreAttribute& attribute : entity->attributes) {
            columns << quoted(attribute.name);
            marks << QStringLiteral("?");
        }
        QSqlQuery query(m_store.database());
        if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(entity->name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))) {
            return fail(m_store.describeFailure(query.lastError()));
        }
        found = m_inserts.emplace(entityName, std::move(query)).first;
    }
    QSqlQuery& query = found->second;
    for (int i = 0; i < entity->attributes.size(); ++i) {
        const StoreAttribute& attribute = entity->attributes.at(i);
        query.bindValue(i, bindValue(values.value(attribute.name), attribute.type));
    }
    if (!query.exec()) {
        return fail(m_store.describeFailure(query.lastError()));
    }
    return true;
}

std::optional<QString> SqliteStore::write(const std::function<bool(Transaction&)>& body)
{
    std::optional<QString> failure;
    if (!isUsable()) {
        failure = m_loadError.value_or(QStringLiteral("the store is not open"));
    } else {
        failure = runTransaction(body);
    }
    if (failure) {
        qCWarning(lcStore).noquote() << "a change to the store" << shownPath()
                                     << "was not saved:" << *failure;
    }
    return failure;
}

std::optional<QString> SqliteStore::runTransaction(const std::function<bool(Transaction&)>& body)
{
    QSqlDatabase db = database();
    if (!db.transaction()) {
        return describeFailure(db.lastError());
    }
    std::optional<QString> failure;
    {
        Transaction transaction(*this);
        if (!body(transaction)) {
            failure = transaction.m_error.isEmpty() ? QStringLiteral("the change was abandoned") : transaction.m_error;
        }
    }
    if (!failure && !db.commit()) {
        failure = describeFailure(db.lastError());
    }
    if (failure) {
        db.rollback();
    }
    return failure;
}

} // namespace brenlux
