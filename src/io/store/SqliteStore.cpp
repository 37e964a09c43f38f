#include "io/store/SqliteStore.h"

#include "core/Log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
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

// A stored value as the model's type says it should be; invalid when it is absent or of
// another kind. SQLite keeps each value's own kind, so a text in a date column stays text.
QVariant readValue(const QVariant& stored, AttributeType type)
{
    if (!stored.isValid() || stored.isNull()) {
        return {};
    }
    const int kind = stored.typeId();
    const bool whole = kind == QMetaType::LongLong || kind == QMetaType::Int || kind == QMetaType::ULongLong;
    switch (type) {
    case AttributeType::string:
        return kind == QMetaType::QString ? stored : QVariant();
    case AttributeType::integer64:
        return whole ? QVariant(stored.toLongLong()) : QVariant();
    case AttributeType::real:
        return whole || kind == QMetaType::Double ? QVariant(stored.toDouble()) : QVariant();
    case AttributeType::date:
        return whole ? QVariant(QDateTime::fromMSecsSinceEpoch(stored.toLongLong(), Qt::UTC)) : QVariant();
    }
    return {};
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
        }
    }
    if (m_loadError) {
        qCWarning(lcStore).noquote() << "the store" << shownPath()
                                     << "can't be used in this run, its rows are not read and changes to it are not saved:"
                                     << *m_loadError;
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
    const std::filesystem::path folder = std::filesystem::path(m_location.path.toStdString()).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        m_loadError = QStringLiteral("couldn't create the store's folder: ") + QString::fromStdString(error.message());
        return false;
    }
    return true;
}

void SqliteStore::open()
{
    if (m_location.isFile() && !prepareFile()) {
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_location.isFile() ? m_location.path : QStringLiteral(":memory:"));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            failOpen(db.lastError());
            return;
        }
    }
    m_open = true;
    if (std::find(t_openStores.begin(), t_openStores.end(), this) == t_openStores.end()) {
        t_openStores.push_back(this);
    }

    QSqlQuery pragma(database());
    if (m_location.isFile()) {
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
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
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        return std::nullopt;
    }
    for (const QVariant& bind : binds) {
        query.addBindValue(bind);
    }
    if (!query.exec()) {
        return std::nullopt;
    }
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(types.size());
        for (qsizetype i = 0; i < types.size(); ++i) {
            row.append(readValue(query.value(int(i)), types.at(i)));
        }
        rows.append(std::move(row));
    }
    if (query.lastError().isValid()) {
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
