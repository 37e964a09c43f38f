#include "persistence/StoreFolder.h"

#include "core/AppPaths.h"
#include "io/instance/SingleInstanceLock.h"

#include <QDir>

namespace brenlux {

QString storeFolder()
{
    const QString folder = AppPaths::dataDir();
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

StoreLocation defaultStoreLocation(const QString& fileName)
{
    const QString folder = storeFolder();
    if (folder.isEmpty()) {
        return StoreLocation::inMemory();
    }
    return StoreLocation::file(folder + QLatin1Char('/') + fileName);
}

std::optional<QString> storeRefusal(const SingleInstanceLock& lock)
{
    if (lock.isHeld()) {
        return std::nullopt;
    }
    return QStringLiteral("another copy of Brenlux owns the stores");
}

} // namespace brenlux
