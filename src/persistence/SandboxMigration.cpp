#include "persistence/SandboxMigration.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "persistence/StoreFolder.h"
#include "preferences/PreferenceStore.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "io/store/StoreModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

BRENLUX_LOG(lcMigration, "migration")

namespace brenlux {

namespace {

namespace fs = std::filesystem;

constexpr qint64 kMaxPreferencesBytes = 16 * 1024 * 1024;
const QString kAllStores = QStringLiteral("*");

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString join(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

bool isPending(const QString& store, const QSet<QString>& pending)
{
    return pending.contains(store) || pending.contains(kAllStores);
}

// Copies one store's files through a staging folder, so that the store ends up either whole
// in the new folder or not there at all.
bool copyStore(const QStringList& fileNames, const QString& from, const QString& to,
               MigrationFileOperations& files)
{
    const QString staging = join(to, QStringLiteral(".migrating-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool ok = files.makeFolder(staging);
    for (const QString& name : fileNames) {
        if (!ok) {
            break;
        }
        const QString source = join(from, name);
        ok = files.isRegularFile(source) && files.copyFile(source, join(staging, name));
    }
    for (const QString& name : fileNames) {
        if (!ok) {
            break;
        }
        ok = files.move(join(staging, name), join(to, name));
    }
    if (!ok) {
        for (const QString& name : fileNames) {
            if (files.exists(join(to, name)) && !files.exists(join(staging, name))) {
                files.move(join(to, name), join(staging, name));
            }
        }
    }
    files.removeFolder(staging);
    return ok;
}

class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("brenlux-migration-check-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
    }
    ~ReadOnlyConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
};

bool isBookkeepingTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_")) || name == QLatin1String(kStoreMetadataTable)
        || name == QLatin1String("Z_PRIMARYKEY") || name == QLatin1String("Z_MODELCACHE");
}

} // namespace

bool LocalMigrationFileOperations::exists(const QString& path) const
{
    std::error_code error;
    return fs::exists(fs::symlink_status(toPath(path), error));
}

bool LocalMigrationFileOperations::isRegularFile(const QString& path) const
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(toPath(path), error));
}

std::optional<QStringList> LocalMigrationFileOperations::list(const QString& folder) const
{
    std::error_code error;
    fs::directory_iterator it(toPath(folder), error);
    if (error) {
        return std::nullopt;
    }
    QStringList names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            return std::nullopt;
        }
        names << QFile::decodeName(QByteArray::fromStdString(it->path().filename().string()));
    }
    if (error) {
        return std::nullopt;
    }
    names.sort();
    return names;
}

std::optional<QByteArray> LocalMigrationFileOperations::read(const QString& path, qint64 maxBytes) const
{
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QFile file(path);
    if (file.size() > maxBytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

bool LocalMigrationFileOperations::makeFolder(const QString& path)
{
    std::error_code error;
    fs::create_directories(toPath(path), error);
    return !error && fs::is_directory(toPath(path), error);
}

bool LocalMigrationFileOperations::copyFile(const QString& from, const QString& to)
{
    std::error_code error;
    return fs::copy_file(toPath(from), toPath(to), fs::copy_options::none, error) && !error;
}

bool LocalMigrationFileOperations::move(const QString& from, const QString& to)
{
    std::error_code error;
    if (fs::exists(fs::symlink_status(toPath(to), error))) {
        return false; // never replace what is already there
    }
    fs::rename(toPath(from), toPath(to), error);
    return !error;
}

bool LocalMigrationFileOperations::removeFolder(const QString& path)
{
    std::error_code error;
    fs::remove_all(toPath(path), error);
    return !error;
}

SandboxMigrationPaths SandboxMigrationPaths::flatpak(const QString& homeFolder, const QString& appId, const QString& newStoresFolder)
{
    const QString root = homeFolder + QStringLiteral("/.var/app/") + appId;
    return {root + QStringLiteral("/config/brenlux/defaults.json"), root + QStringLiteral("/data/Brenlux"), newStoresFolder};
}

QString storeName(const QString& fileName)
{
    for (const QLatin1String suffix : {QLatin1String("-wal"), QLatin1String("-shm")}) {
        if (fileName.endsWith(suffix)) {
            return fileName.chopped(suffix.size());
        }
    }
    return fileName;
}

QMap<QString, QStringList> groupFilesByStore(const QStringList& fileNames)
{
    QMap<QString, QStringList> groups;
    for (const QString& name : fileNames) {
        groups[storeName(name)].append(name);
    }
    return groups;
}

QStringList storeFolderEntries(const QString& folder, const MigrationFileOperations& files)
{
    QStringList entries;
    for (const QString& name : files.list(folder).value_or(QStringList())) {
        if (!name.startsWith(QLatin1Char('.'))) {
            entries << name;
        }
    }
    return entries;
}

bool storeIsEmpty(const QString& path, const MigrationFileOperations& files)
{
    if (!files.exists(path)) {
        return true;
    }
    if (!files.isRegularFile(path)) {
        return false;
    }
    ReadOnlyConnection connection(path);
    if (!connection.isOpen()) {
        return false;
    }
    QStringList tables;
    {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            return false;
        }
        while (query.next()) {
            const QVariant name = query.value(0);
            if (name.isNull()) {
                break;
            }
            tables << name.toString();
        }
        if (query.lastError().isValid()) {
            return false;
        }
    }
    for (const QString& table : tables) {
        if (isBookkeepingTable(table)) {
            continue;
        }
        // A table name found in the file is quoted as an identifier, never run as SQL.
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\")").arg(quoted)) || !query.next()
            || query.value(0).toLongLong() != 0) {
            return false;
        }
    }
    return true;
}

QSet<QString> migrateStores(const QString& from, const QString& to, const QSet<QString>& pending,
                            MigrationFileOperations& files, const Clock& clock, SandboxMigrationReport& report)
{
    const std::optional<QStringList> listing = files.list(from);
    if (!listing) {
        report.errors << QStringLiteral("the old stores couldn't be listed");
        return pending.isEmpty() ? QSet<QString>{kAllStores} : pending;
    }
    QStringList oldFiles;
    for (const QString& name : *listing) {
        // Only regular files are carried over: no links, folders or special files.
        if (!name.startsWith(QLatin1Char('.')) && files.isRegularFile(join(from, name))) {
            oldFiles << name;
        }
    }
    const QMap<QString, QStringList> stores = groupFilesByStore(oldFiles);
    if (!files.makeFolder(to)) {
        report.errors << QStringLiteral("the new stores' folder couldn't be made");
        const QList<QString> names = stores.keys();
        return QSet<QString>(names.begin(), names.end());
    }

    QSet<QString> stillPending;
    for (auto store = stores.cbegin(); store != stores.cend(); ++store) {
        const QString& name = store.key();
        QStringList present;
        for (const QString& entry : storeFolderEntries(to, files)) {
            if (storeName(entry) == name) {
                present << entry;
            }
        }
        if (!present.isEmpty()) {
            if (!isPending(name, pending)) {
                continue; // carried over by an earlier run
            }
            if (!storeIsEmpty(join(to, name), files)) {
                report.keptNewer << name;
                continue;
            }
            const QString aside = join(to, QStringLiteral("Before migration ") + QString::number(clock.now().toSecsSinceEpoch()));
            bool moved = files.makeFolder(aside);
            for (const QString& entry : present) {
                if (!moved) {
                    break;
                }
                moved = files.move(join(to, entry), join(aside, entry));
            }
            if (!moved) {
                report.errors << name + QStringLiteral(" couldn't be moved aside");
                stillPending.insert(name);
                continue;
            }
        }
        if (!copyStore(store.value(), from, to, files)) {
            report.errors << name + QStringLiteral(" couldn't be copied");
            stillPending.insert(name);
        }
    }
    return stillPending;
}

SandboxMigrationReport migrateFromSandboxIfNeeded(PreferenceStore& defaults, const SandboxMigrationPaths& paths,
                                                  MigrationFileOperations& files, const Clock& clock)
{
    SandboxMigrationReport report;
    const QString migratedKey = QString::fromLatin1(kMigratedFromSandboxKey);
    const QVariant migrated = defaults.object(migratedKey);
    if (migrated.typeId() == QMetaType::Bool && migrated.toBool()) {
        return report;
    }

    // Preferences, key by key; what this installation already has is kept.
    const std::optional<QByteArray> bytes = files.read(paths.oldPreferencesFile, kMaxPreferencesBytes);
    const std::optional<QVariantMap> oldValues = bytes ? UserDefaultsPreferenceStore::decode(*bytes) : std::nullopt;
    if (oldValues) {
        for (auto it = oldValues->cbegin(); it != oldValues->cend(); ++it) {
            if (it.key() == migratedKey || defaults.contains(it.key())) {
                continue;
            }
            defaults.setObject(it.key(), it.value());
        }
    } else if (files.exists(paths.oldPreferencesFile)) {
        report.errors << QStringLiteral("preferences unreadable");
    }

    if (files.exists(paths.oldStoresFolder)) {
        const QString pendingKey = QString::fromLatin1(kMigrationPendingStoresKey);
        QSet<QString> pending;
        const QVariant stored = defaults.object(pendingKey);
        if (stored.typeId() == QMetaType::QVariantList) {
            QSet<QString> names;
            bool allTexts = true;
            for (const QVariant& element : stored.toList()) {
                allTexts = allTexts && element.typeId() == QMetaType::QString;
                names.insert(element.toString());
            }
            if (allTexts) {
                pending = names;
            }
        }
        const QSet<QString> stillPending = migrateStores(paths.oldStoresFolder, paths.newStoresFolder, pending, files, clock, report);
        if (stillPending.isEmpty()) {
            defaults.removeObject(pendingKey);
        } else {
            QStringList sorted(stillPending.begin(), stillPending.end());
            sorted.sort();
            QVariantList list;
            for (const QString& name : sorted) {
                list << name;
            }
            defaults.setObject(pendingKey, list);
        }
    }

    if (report.errors.isEmpty()) {
        defaults.setBool(migratedKey, true);
    }
    return report;
}

QString realHomeFolder()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] != '\0') {
        return QFile::decodeName(entry->pw_dir);
    }
    return QDir::homePath();
}

void logSandboxMigrationReport(const SandboxMigrationReport& report)
{
    if (!report.errors.isEmpty()) {
        qCCritical(lcMigration).noquote() << "sandbox migration incomplete, retried next launch:" << report.errors.join(QStringLiteral("; "));
    }
    if (!report.keptNewer.isEmpty()) {
        qCInfo(lcMigration).noquote() << "kept stores with newer data, the old ones stay in the container:"
                                      << report.keptNewer.join(QStringLiteral("; "));
    }
}

SandboxMigrationReport runSandboxMigration(PreferenceStore& defaults)
{
    const QString folder = storeFolder();
    if (folder.isEmpty()) {
        return {};
    }
    LocalMigrationFileOperations files;
    const SandboxMigrationReport report = migrateFromSandboxIfNeeded(
        defaults, SandboxMigrationPaths::flatpak(realHomeFolder(), QString::fromLatin1(kBrenluxAppId), folder), files,
        SystemClock::shared());
    logSandboxMigrationReport(report);
    return report;
}

} // namespace brenlux
