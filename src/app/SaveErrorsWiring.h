#pragma once

#include "left_panel/SaveErrorReporter.h"

namespace brenlux {

class UserDefaultsPreferenceStore;

// The preference store's writes reach `reporter` (which must outlive the store): a store that
// writes nothing in this run is reported at once, then every write's outcome.
void reportPreferenceSaves(UserDefaultsPreferenceStore& store, SaveErrorReporter& reporter);

// A store whose file was found damaged when it opened (and set aside) is said on the card,
// naming `data`.
template <typename Store>
void reportStoreDamage(const Store& store, SavedData data, SaveErrorReporter& reporter)
{
    if (store.damage()) {
        reporter.damaged(data, store.damagedCopyPath());
    }
}

} // namespace brenlux
