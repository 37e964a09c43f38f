#pragma once

namespace brenlux {

class SaveErrorReporter;
class UserDefaultsPreferenceStore;

// The preference store's writes reach `reporter` (which must outlive the store): a store that
// writes nothing in this run is reported at once, then every write's outcome.
void reportPreferenceSaves(UserDefaultsPreferenceStore& store, SaveErrorReporter& reporter);

} // namespace brenlux
