#pragma once

#include "left_panel/SaveErrorReporter.h"

namespace brenlux {

class UserDefaultsPreferenceStore;

// The preference store's writes reach `reporter` (which must outlive the store): a file set
// aside at creation and a store that writes nothing in this run are reported at once, then
// every write's outcome.
void reportPreferenceSaves(UserDefaultsPreferenceStore& store, SaveErrorReporter& reporter);

// A store whose file was found damaged when it opened (and set aside) is said on the card,
// naming `data`, with how many of its rows were read back and how many not.
template <typename Store>
void reportStoreDamage(const Store& store, SavedData data, SaveErrorReporter& reporter)
{
    if (store.damage()) {
        reporter.damaged(data,
                         {store.damagedCopyPath(), store.recoveredRows(), store.unrecoveredRows(),
                          store.unrecoveredRowsEstimated()});
    }
}

// Everything a store has to say about saving reaches `reporter` (which must outlive the store):
// its damage, a load failure and a store that can only be read, at once, then the outcome of
// every save, under `data`.
template <typename Store> void reportStoreSaves(Store& store, SavedData data, SaveErrorReporter& reporter)
{
    const QString source = QString::fromLatin1(Store::fileName);
    reportStoreDamage(store, data, reporter);
    if (store.loadError()) {
        reporter.failed(data, source, *store.loadError());
    } else if (store.notWritten()) {
        reporter.failed(data, source, *store.notWritten());
    }
    SaveErrorReporter* target = &reporter;
    store.onSaveOutcome = [target, data, source](const std::optional<QString>& failure) {
        if (failure) {
            target->failed(data, source, *failure);
        } else {
            target->saved(source);
        }
    };
}

} // namespace brenlux
