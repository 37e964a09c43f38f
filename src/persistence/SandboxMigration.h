#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace brenlux {

class Clock;
class PreferenceStore;

// The file operations the migration needs, so that tests can make one of them fail.
class MigrationFileOperations {
public:
    virtual ~MigrationFileOperations() = default;
    // Whether anything is at the path (a dangling link counts).
    virtual bool exists(const QString& path) const = 0;
    // A regular file itself, not a link to one, nor a folder, device, pipe or socket.
    virtual bool isRegularFile(const QString& path) const = 0;
    // The names in a folder, hidden ones included, sorted by name; none when it can't be listed.
    virtual std::optional<QStringList> list(const QString& folder) const = 0;
    // The bytes of a file (or a link to one) of at most maxBytes, when it can be read.
    virtual std::optional<QByteArray> read(const QString& path, qint64 maxBytes) const = 0;
    // Makes a folder with its parents; an existing folder is no failure.
    virtual bool makeFolder(const QString& path) = 0;
    // Copies a regular file to a path where nothing is yet.
    virtual bool copyFile(const QString& from, const QString& to) = 0;
    // Renames a file or folder within one file system.
    virtual bool move(const QString& from, const QString& to) = 0;
    virtual bool removeFolder(const QString& path) = 0;
};

// The live operations on the local file system.
class LocalMigrationFileOperations : public MigrationFileOperations {
public:
    bool exists(const QString& path) const override;
    bool isRegularFile(const QString& path) const override;
    std::optional<QStringList> list(const QString& folder) const override;
    std::optional<QByteArray> read(const QString& path, qint64 maxBytes) const override;
    bool makeFolder(const QString& path) override;
    bool copyFile(const QString& from, const QString& to) override;
    bool move(const QString& from, const QString& to) override;
    bool removeFolder(const QString& path) override;
};

struct SandboxMigrationReport {
    QStringList errors;    // this run's error texts, in order
    QStringList keptNewer; // stores left as they were because the new copy held data

    bool operator==(const SandboxMigrationReport&) const = default;
};

// Where the old data lies and where it goes.
struct SandboxMigrationPaths {
    QString oldPreferencesFile; // the former instance's preferences file
    QString oldStoresFolder;    // the former instance's stores folder
    QString newStoresFolder;    // the stores folder of this instance

    // The layout of a Flatpak installation of the app: its data under
    // <home>/.var/app/<appId>/, the preferences in config/brenlux/defaults.json and the stores
    // in data/Brenlux.
    static SandboxMigrationPaths flatpak(const QString& homeFolder, const QString& appId, const QString& newStoresFolder);
};

inline constexpr const char* kMigratedFromSandboxKey = "migratedFromSandbox";
inline constexpr const char* kMigrationPendingStoresKey = "migrationPendingStores";
// The app id, which is also the Flatpak id whose folder holds the old data.
inline constexpr const char* kBrenluxAppId = "com.dorvalmenkite.brenlux";

// Moves the former installation's preferences and store files over, once. Does nothing while
// "migratedFromSandbox" is true; sets it when a run ends without errors. Stores whose copy
// failed are kept under "migrationPendingStores" for the next launch. Nothing in the old
// folders is changed.
SandboxMigrationReport migrateFromSandboxIfNeeded(PreferenceStore& defaults, const SandboxMigrationPaths& paths,
                                                  MigrationFileOperations& files, const Clock& clock);

// Copies the stores of `from` into `to` (see migrateFromSandboxIfNeeded); adds to the report
// and answers the names still pending. "*" in `pending` stands for every store.
QSet<QString> migrateStores(const QString& from, const QString& to, const QSet<QString>& pending,
                            MigrationFileOperations& files, const Clock& clock, SandboxMigrationReport& report);

// The store a file belongs to: the name less a "-wal" or "-shm" suffix.
QString storeName(const QString& fileName);
// File names by store name (ascending), each store's files in the given order.
QMap<QString, QStringList> groupFilesByStore(const QStringList& fileNames);
// The names in a folder that do not begin with "."; empty when it can't be listed.
QStringList storeFolderEntries(const QString& folder, const MigrationFileOperations& files);
// True when no database file is at the path or none of its own tables holds a row; false when
// one does or the file cannot be examined. The file is opened read-only and never changed.
bool storeIsEmpty(const QString& path, const MigrationFileOperations& files);

// The home folder of the process's user from the user database, else $HOME.
QString realHomeFolder();

// The start-up step: runs the migration from the Flatpak folder of the app id into the stores
// folder (skipped when there is none) and logs the outcome under the category "migration".
SandboxMigrationReport runSandboxMigration(PreferenceStore& defaults);
void logSandboxMigrationReport(const SandboxMigrationReport& report);

} // namespace brenlux
