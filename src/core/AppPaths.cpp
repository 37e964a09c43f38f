#include "core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brenlux::AppPaths {

namespace {

QString xdgBase(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        return QDir::cleanPath(value);
    }
    return QDir::cleanPath(homeDir() + QLatin1Char('/') + fallbackUnderHome);
}

QString runtimeFolderName(const QString& parent, uid_t uid, int index)
{
    QString name = parent + QStringLiteral("/brenlux-runtime-%1").arg(uid);
    if (index > 0) {
        name += QStringLiteral("-%1").arg(index);
    }
    return name;
}

// A real folder (a symlink is not followed), owned by `uid`, that only its owner can enter.
bool isPrivateFolder(const QByteArray& path, uid_t uid)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid
        && (info.st_mode & 07777) == 0700;
}

} // namespace

QString privateRuntimeFolder(const QString& parent, uid_t uid)
{
    // An existing private folder first, so that a launch finds the one an earlier launch made
    // even when a name before it has been freed since.
    for (int index = 0; index < kRuntimeFolderNames; ++index) {
        const QString name = runtimeFolderName(parent, uid, index);
        if (isPrivateFolder(QFile::encodeName(name), uid)) {
            return name;
        }
    }
    // Else the first free name, made by us; a name someone else holds is passed over.
    for (int index = 0; index < kRuntimeFolderNames; ++index) {
        const QString name = runtimeFolderName(parent, uid, index);
        const QByteArray path = QFile::encodeName(name);
        if (::mkdir(path.constData(), 0700) != 0) {
            if (errno != EEXIST) {
                return QString();
            }
            // Made a moment ago by another launch of ours, or held by someone else.
            if (isPrivateFolder(path, uid)) {
                return name;
            }
            continue;
        }
        // The umask may have taken bits away; the folder is ours, so set them exactly.
        if (::chmod(path.constData(), 0700) == 0 && isPrivateFolder(path, uid)) {
            return name;
        }
    }
    return QString();
}

QString homeDir()
{
    return QDir::homePath();
}

QString configDir()
{
    return xdgBase("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/brenlux");
}

QString dataDir()
{
    return xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/Brenlux");
}

QString cacheDir()
{
    return xdgBase("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/brenlux");
}

QString runtimeDir()
{
    // The session's folder only when it is ours alone: after su or sudo -u the variable still
    // names the first user's folder, where nothing can be made.
    const uid_t uid = ::geteuid();
    const QString value = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        const QString folder = QDir::cleanPath(value);
        if (isPrivateFolder(QFile::encodeName(folder), uid)) {
            return folder;
        }
    }
    // The shared temporary folder, else (every name there held by someone else) the cache
    // folder in the home, which no one else can write.
    QString folder = privateRuntimeFolder(QStringLiteral("/tmp"), uid);
    if (folder.isEmpty() && QDir().mkpath(cacheDir())) {
        folder = privateRuntimeFolder(cacheDir(), uid);
    }
    return folder;
}

} // namespace brenlux::AppPaths
