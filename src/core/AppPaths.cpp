#include "core/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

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

} // namespace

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
    const QString value = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        return QDir::cleanPath(value);
    }
    return QStringLiteral("/tmp/brenlux-runtime-%1").arg(getuid());
}

} // namespace brenlux::AppPaths
