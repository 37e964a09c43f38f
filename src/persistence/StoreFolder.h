#pragma once

#include "io/store/StoreModel.h"

#include <QString>

#include <optional>

namespace brenlux {

class SingleInstanceLock;

// The folder that holds the five store files: AppPaths::dataDir() ($XDG_DATA_HOME/Brenlux).
// Empty when no absolute data folder can be worked out.
QString storeFolder();

// The default location of a store file: the file in storeFolder(), or memory when there is
// no folder.
StoreLocation defaultStoreLocation(const QString& fileName);

// Why a store must not be opened: only the instance that holds the single-instance lock
// writes the stores, so two running copies never overwrite each other's saves.
std::optional<QString> storeRefusal(const SingleInstanceLock& lock);

} // namespace brenlux
