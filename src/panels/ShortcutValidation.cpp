#include "panels/ShortcutValidation.h"

#include <QCoreApplication>

#include <array>
#include <map>

namespace brenlux {

namespace {

const char* const kContext = "Shortcuts";

struct ModifierRow {
    std::uint32_t mask;
    const char* name;       // as key caps and texts show it
    const char* spokenWord; // as it is read out
    const char* capAsset;   // nullptr: none
    double capWidth;
};

// The order of every combined text, as Linux desktops write it: Ctrl, Alt, Shift, Super.
constexpr std::array<ModifierRow, 4> kModifiers {{
    {CarbonModifier::control, QT_TRANSLATE_NOOP("Shortcuts", "Ctrl"), QT_TRANSLATE_NOOP("Shortcuts", "Control"),
     nullptr, 42},
    {CarbonModifier::option, QT_TRANSLATE_NOOP("Shortcuts", "Alt"), QT_TRANSLATE_NOOP("Shortcuts", "Alt"),
     "onboarding/key-option", 42},
    {CarbonModifier::shift, QT_TRANSLATE_NOOP("Shortcuts", "Shift"), QT_TRANSLATE_NOOP("Shortcuts", "Shift"),
     "onboarding/key-shift", 59},
    {CarbonModifier::command, QT_TRANSLATE_NOOP("Shortcuts", "Super"), QT_TRANSLATE_NOOP("Shortcuts", "Super"),
     nullptr, 42},
}};

QString tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

const std::map<std::uint32_t, int>& functionKeys()
{
    // Key code to function-key number, F1 to F20.
    static const std::map<std::uint32_t, int> keys = [] {
        const std::array<std::uint32_t, 20> codes {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                                   103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
        std::map<std::uint32_t, int> table;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            table.emplace(codes[i], static_cast<int>(i) + 1);
        }
        return table;
    }();
    return keys;
}

struct KeyName {
    const char* text;
    // Names that are words go through translation; characters stand as they are.
    bool translated;
};

// Key code to the key's name as Linux desktops write it. The names are kept untranslated and
// translated when read.
const std::map<std::uint32_t, KeyName>& keyNames()
{
    static const std::map<std::uint32_t, KeyName> names = [] {
        std::map<std::uint32_t, KeyName> table;
        const auto word = [&](std::uint32_t code, const char* name) { table[code] = KeyName {name, true}; };
        const auto character = [&](std::uint32_t code, const char* name) { table[code] = KeyName {name, false}; };
        word(49, QT_TRANSLATE_NOOP("Shortcuts", "Space"));
        word(36, QT_TRANSLATE_NOOP("Shortcuts", "Return"));
        word(48, QT_TRANSLATE_NOOP("Shortcuts", "Tab"));
        word(53, QT_TRANSLATE_NOOP("Shortcuts", "Escape"));
        word(51, QT_TRANSLATE_NOOP("Shortcuts", "Backspace"));
        word(117, QT_TRANSLATE_NOOP("Shortcuts", "Delete"));
        word(114, QT_TRANSLATE_NOOP("Shortcuts", "Insert"));
        word(123, QT_TRANSLATE_NOOP("Shortcuts", "Left"));
        word(124, QT_TRANSLATE_NOOP("Shortcuts", "Right"));
        word(126, QT_TRANSLATE_NOOP("Shortcuts", "Up"));
        word(125, QT_TRANSLATE_NOOP("Shortcuts", "Down"));
        word(115, QT_TRANSLATE_NOOP("Shortcuts", "Home"));
        word(119, QT_TRANSLATE_NOOP("Shortcuts", "End"));
        word(116, QT_TRANSLATE_NOOP("Shortcuts", "Page Up"));
        word(121, QT_TRANSLATE_NOOP("Shortcuts", "Page Down"));
        word(110, QT_TRANSLATE_NOOP("Shortcuts", "Menu"));
        word(72, QT_TRANSLATE_NOOP("Shortcuts", "Volume Up"));
        word(73, QT_TRANSLATE_NOOP("Shortcuts", "Volume Down"));
        word(74, QT_TRANSLATE_NOOP("Shortcuts", "Mute"));
        // The key at the keypad's top left is Num Lock on PC keyboards.
        word(71, QT_TRANSLATE_NOOP("Shortcuts", "Num Lock"));
        word(76, QT_TRANSLATE_NOOP("Shortcuts", "Keypad Enter"));
        word(65, QT_TRANSLATE_NOOP("Shortcuts", "Keypad ."));
        word(67, QT_TRANSLATE_NOOP("Shortcuts", "Keypad *"));
        word(69, QT_TRANSLATE_NOOP("Shortcuts", "Keypad +"));
        word(75, QT_TRANSLATE_NOOP("Shortcuts", "Keypad /"));
        word(78, QT_TRANSLATE_NOOP("Shortcuts", "Keypad -"));
        word(81, QT_TRANSLATE_NOOP("Shortcuts", "Keypad ="));
        const std::array<std::pair<std::uint32_t, const char*>, 10> keypadDigits {{
            {82, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 0")}, {83, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 1")},
            {84, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 2")}, {85, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 3")},
            {86, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 4")}, {87, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 5")},
            {88, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 6")}, {89, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 7")},
            {91, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 8")}, {92, QT_TRANSLATE_NOOP("Shortcuts", "Keypad 9")},
        }};
        for (const auto& [code, name] : keypadDigits) {
            word(code, name);
        }
        character(27, "-");
        character(24, "=");
        character(33, "[");
        character(30, "]");
        character(41, ";");
        character(39, "'");
        character(43, ",");
        character(47, ".");
        character(44, "/");
        character(42, "\\");
        character(50, "`");
        // Letters and digits at their ANSI key positions.
        const std::array<std::pair<const char*, std::uint32_t>, 36> ansi {{
            {"A", 0},  {"S", 1},  {"D", 2},  {"F", 3},  {"H", 4},  {"G", 5},  {"Z", 6},  {"X", 7},  {"C", 8},
            {"V", 9},  {"B", 11}, {"Q", 12}, {"W", 13}, {"E", 14}, {"R", 15}, {"Y", 16}, {"T", 17}, {"1", 18},
            {"2", 19}, {"3", 20}, {"4", 21}, {"6", 22}, {"5", 23}, {"9", 25}, {"7", 26}, {"8", 28}, {"0", 29},
            {"O", 31}, {"U", 32}, {"I", 34}, {"P", 35}, {"L", 37}, {"J", 38}, {"K", 40}, {"N", 45}, {"M", 46},
        }};
        for (const auto& [name, code] : ansi) {
            character(code, name);
        }
        return table;
    }();
    return names;
}

QString modifierName(std::uint32_t mask)
{
    for (const auto& row : kModifiers) {
        if (row.mask == mask) {
            return tr(row.name);
        }
    }
    return {};
}

} // namespace

bool isFunctionKey(std::uint32_t keyCode)
{
    return functionKeys().contains(keyCode);
}

std::uint32_t carbonModifierMask(std::uint64_t flags)
{
    std::uint32_t mask = 0;
    if ((flags & KeyEventFlag::command) != 0) {
        mask |= CarbonModifier::command;
    }
    if ((flags & KeyEventFlag::option) != 0) {
        mask |= CarbonModifier::option;
    }
    if ((flags & KeyEventFlag::control) != 0) {
        mask |= CarbonModifier::control;
    }
    if ((flags & KeyEventFlag::shift) != 0) {
        mask |= CarbonModifier::shift;
    }
    return mask;
}

std::uint64_t modifierFlagsFromCarbon(std::uint32_t mask)
{
    std::uint64_t flags = 0;
    if ((mask & CarbonModifier::command) != 0) {
        flags |= KeyEventFlag::command;
    }
    if ((mask & CarbonModifier::option) != 0) {
        flags |= KeyEventFlag::option;
    }
    if ((mask & CarbonModifier::control) != 0) {
        flags |= KeyEventFlag::control;
    }
    if ((mask & CarbonModifier::shift) != 0) {
        flags |= KeyEventFlag::shift;
    }
    return flags;
}

bool isCommandOnlyShortcut(std::uint32_t keyCode, std::uint32_t mask)
{
    const bool command = (mask & CarbonModifier::command) != 0;
    const bool optionOrControl = (mask & (CarbonModifier::option | CarbonModifier::control)) != 0;
    return command && !optionOrControl && !isFunctionKey(keyCode);
}

ShortcutValidation validateShortcut(std::uint16_t keyCode, std::uint64_t flags)
{
    const std::uint32_t mask = carbonModifierMask(flags);
    if (keyCode == KeyCode::escape && mask == 0) {
        return ShortcutCancelled {};
    }
    if (keyCode == KeyCode::unmapped) {
        return ShortcutRejected {tr("That key can't be used for a shortcut.")};
    }
    const QString alt = modifierName(CarbonModifier::option);
    const QString ctrl = modifierName(CarbonModifier::control);
    const QString example = shortcutKeysText(KeyCode::space, CarbonModifier::option);
    const std::uint32_t holding = CarbonModifier::command | CarbonModifier::option | CarbonModifier::control;
    if ((mask & holding) == 0 && !isFunctionKey(keyCode)) {
        return ShortcutRejected {tr("Use %1 or %2 with the key, for example %3.").arg(alt, ctrl, example)};
    }
    if (isCommandOnlyShortcut(keyCode, mask)) {
        return ShortcutRejected {tr("Apps use %1 shortcuts for their own commands. Add %2 or %3, for example %4.")
                                     .arg(modifierName(CarbonModifier::command), alt, ctrl, example)};
    }
    return ShortcutAccepted {keyCode, mask};
}

QString shortcutKeyName(std::uint32_t keyCode)
{
    const auto& names = keyNames();
    if (auto it = names.find(keyCode); it != names.end()) {
        return it->second.translated ? tr(it->second.text) : QString::fromLatin1(it->second.text);
    }
    const auto& functions = functionKeys();
    if (auto it = functions.find(keyCode); it != functions.end()) {
        return QStringLiteral("F%1").arg(it->second);
    }
    return tr("Key %1").arg(keyCode);
}

QString shortcutKeysText(std::uint32_t keyCode, std::uint32_t mask)
{
    return ShortcutSpoken::symbols(keyCode, mask).join(QLatin1Char('+'));
}

namespace ShortcutSpoken {

std::vector<Cap> caps(std::uint32_t keyCode, std::uint32_t mask)
{
    std::vector<Cap> result;
    for (const auto& row : kModifiers) {
        if ((mask & row.mask) != 0) {
            // The cap carries its name and nothing under it, as PC keyboards print them.
            result.push_back(Cap {tr(row.name), std::nullopt,
                                  row.capAsset ? std::optional<QString>(QString::fromLatin1(row.capAsset))
                                               : std::nullopt,
                                  row.capWidth});
        }
    }
    const QString name = shortcutKeyName(keyCode);
    result.push_back(Cap {name, std::nullopt,
                          keyCode == KeyCode::tab ? std::optional<QString>(QStringLiteral("onboarding/key-tab"))
                                                  : std::nullopt,
                          name.size() >= 3 ? 90.0 : 59.0});
    return result;
}

QStringList symbols(std::uint32_t keyCode, std::uint32_t mask)
{
    QStringList result;
    for (const auto& row : kModifiers) {
        if ((mask & row.mask) != 0) {
            result.append(tr(row.name));
        }
    }
    result.append(shortcutKeyName(keyCode));
    return result;
}

QString spoken(std::uint32_t keyCode, std::uint32_t mask)
{
    QStringList words;
    for (const auto& row : kModifiers) {
        if ((mask & row.mask) != 0) {
            words.append(tr(row.spokenWord));
        }
    }
    words.append(shortcutKeyName(keyCode));
    return words.join(tr(" plus "));
}

} // namespace ShortcutSpoken

} // namespace brenlux
