#pragma once

#include "panels/PanelShortcutCombo.h"
#include "preferences/PreferenceStore.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace brenlux {

// Readers of values found in the preference store. Each answers none for a value of the
// wrong kind; none converts one kind into another.

// A Boolean only when the value is a real Boolean (1 and "true" are not).
std::optional<bool> storedBool(const QVariant& value);
// A whole number in the signed 64-bit range; a Boolean, a text or 3.5 is none, 3.0 is 3.
std::optional<qint64> storedInteger(const QVariant& value);
// A number (not a Boolean) that is finite and lies in 0...1.
std::optional<double> storedFraction(const QVariant& value);
// A text.
std::optional<QString> storedText(const QVariant& value);
// A list whose every element is a text; none otherwise.
std::optional<QStringList> storedTexts(const QVariant& value);
// A list of 1-to-255-character distinct texts, cut to its first 50; none when any element
// had to be dropped.
std::optional<QStringList> storedBundleIdentifiers(const QVariant& value);
// Whether such a list keeps the text: 1 to 255 characters.
bool isStorableBundleIdentifier(const QString& text);

// A stored shortcut that must give way to the default: a well-formed pair that is a
// Command-only combination.
bool isUnusableStoredShortcut(const QVariant& value);
// A stored shortcut as a combo for `side` (id 1 or 2), or none when the value is malformed
// or the combination is refused.
std::optional<PanelShortcutCombo> decodeStoredShortcut(const QVariant& value, PanelSide side);
// The stored form of a combo: {"keyCode": n, "modifiers": m}; an empty dictionary for none.
QVariantMap storedShortcut(const std::optional<PanelShortcutCombo>& combo);

// Whether the value is a number kind (integer or real), excluding Booleans.
bool isStoredNumber(const QVariant& value);

// Says in the log that the value stored under `key` can't be used (a hand-edited file with a
// value of the wrong kind) and that its default applies.
void logUnusableStoredValue(const QString& key);

// The value under `key` through a reader above; a value that is there but that the reader
// refuses is logged, once per key and store. An absent key is simply none.
template <typename Reader>
auto readStored(const PreferenceStore& store, const QString& key, Reader reader)
{
    const QVariant stored = store.object(key);
    auto value = reader(stored);
    if (!value && stored.isValid() && store.noteUnusable(key)) {
        logUnusableStoredValue(key);
    }
    return value;
}

} // namespace brenlux
