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
    // A lock that could not be taken at all says why: no other copy need be running.
    if (!lock.errorText().isEmpty()) {
        return QStringLiteral(
                   "the single-instance lock, which keeps the stores to one copy of Brenlux, could not be taken: ")
            + lock.errorText();
    }
    return QStringLiteral("another copy of Brenlux owns the stores");
}

} // namespace brenlux
