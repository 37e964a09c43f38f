#include "app/SaveErrorsWiring.h"

#include "left_panel/SaveErrorReporter.h"
#include "preferences/UserDefaultsPreferenceStore.h"

#include <QFileInfo>

namespace brenlux {

void reportPreferenceSaves(UserDefaultsPreferenceStore& store, SaveErrorReporter& reporter)
{
    const QString source = QFileInfo(store.filePath()).fileName();
    if (!store.setAsidePath().isEmpty()) {
        reporter.damaged(SavedData::settings, {store.setAsidePath(), store.setAside().readBack, store.setAside().lost});
    }
    if (!store.lastWriteError().isEmpty()) {
        reporter.failed(SavedData::settings, source, store.lastWriteError());
    }
    SaveErrorReporter* target = &reporter;
    store.onWriteOutcome = [target, source](const QString& error) {
        if (error.isEmpty()) {
            target->saved(source);
        } else {
            target->failed(SavedData::settings, source, error);
        }
    };
}

} // namespace brenlux
