#include "io/store/StoreModel.h"

namespace brenlux {

const StoreAttribute* StoreEntity::attribute(const QString& attributeName) const
{
    for (const StoreAttribute& candidate : attributes) {
        if (candidate.name == attributeName) {
            return &candidate;
        }
    }
    return nullptr;
}

const StoreEntity* StoreModel::entity(const QString& entityName) const
{
    for (const StoreEntity& candidate : entities) {
        if (candidate.name == entityName) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace brenlux
