#include "panels/ShortcutValidation.h"

#include <QCoreApplication>

#include <array>
#include <map>
#include <set>

namespace brenlux {

namespace {

struct ModifierRow {
    std::uint32_t mask;
    const char16_t* symbol;
    const char* capWord;
    const char* spokenWord;
    const char* capAsset; // nullptr: none
    double capWidth;
};

// The order of every combined text: Control, Option, Shift, Command.
constexpr std::array<ModifierRow, 4> kModifiers {{
    {CarbonModifier::control, u"\u2303", "control", "Control", nullptr, 42},
    {CarbonModifier::option, u"\u2325", "option", "Option", "onboarding/key-option", 42},
    {CarbonModifier::shift, u"\u21E7", "shift", "Shift", "onboarding/key-shift", 59},
    {CarbonModifier::command, u"\u2318", "command", "Command", nullptr, 42},
}};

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

const std::map<std::uint32_t, QString>& keyNames()
{
    static const std::map<std::uint32_t, QString> names = [] {
        std::map<std::uint32_t, QString> table;
        const auto put = [&](std::uint32_t code, const QString& name) { table[code] = name; };
        put(49, QStringLiteral("Space"));
        put(36, QStringLiteral("\u21A9"));
        put(48, QStringLiteral("\u21E5"));
        put(51, QStringLiteral("\u232B"));
        put(117, QStringLiteral("\u2326"));
        put(123, QStringLiteral("\u2190"));
        put(124, QStringLiteral("\u2192"));
        put(126, QStringLiteral("\u2191"));
        put(125, QStringLiteral("\u2193"));
        put(115, QStringLiteral("\u2196"));
        put(119, QStringLiteral("\u2198"));
        put(116, QStringLiteral("\u21DE"));
        put(121, QStringLiteral("\u21DF"));
        put(27, QStringLiteral("-"));
        put(24, QStringLiteral("="));
        put(33, QStringLiteral("["));
        put(30, QStringLiteral("]"));
        put(41, QStringLiteral(";"));
        put(39, QStringLiteral("'"));
        put(43, QStringLiteral(","));
        put(47, QStringLiteral("."));
        put(44, QStringLiteral("/"));
        put(42, QStringLiteral("\\"));
        put(50, QStringLiteral("`"));
        // Letters and digits at their ANSI key positions.
        const std::array<std::pair<char, std::uint32_t>, 36> ansi {{
            {'A', 0},  {'S', 1},  {'D', 2},  {'F', 3},  {'H', 4},  {'G', 5},  {'Z', 6},  {'X', 7},  {'C', 8},
            {'V', 9},  {'B', 11}, {'Q', 12}, {'W', 13}, {'E', 14}, {'R', 15}, {'Y', 16}, {'T', 17}, {'1', 18},
            {'2', 19}, {'3', 20}, {'4', 21}, {'6', 22}, {'5', 23}, {'9', 25}, {'7', 26}, {'8', 28}, {'0', 29},
            {'O', 31}, {'U', 32}, {'I', 34}, {'P', 35}, {'L', 37}, {'J', 38}, {'K', 40}, {'N', 45}, {'M', 46},
        }};
        for (const auto& [character, code] : ansi) {
            put(code, QString(QLatin1Char(character)));
        }
        return table;
    }();
    return names;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("Shortcuts", text);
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
    const std::uint32_t holding = CarbonModifier::command | CarbonModifier::option | CarbonModifier::control;
    if ((mask & holding) == 0 && !isFunctionKey(keyCode)) {
        return ShortcutRejected {tr("Use \u2325 or \u2303 with the key, for example \u2325Space.")};
    }
    if (isCommandOnlyShortcut(keyCode, mask)) {
        return ShortcutRejected {
            tr("Apps use \u2318 shortcuts for their own commands. Add \u2325 or \u2303, for example \u2325Space.")};
    }
    return ShortcutAccepted {keyCode, mask};
}

QString shortcutKeyName(std::uint32_t keyCode)
{
    const auto& names = keyNames();
    if (auto it = names.find(keyCode); it != names.end()) {
        return it->second;
    }
    const auto& functions = functionKeys();
    if (auto it = functions.find(keyCode); it != functions.end()) {
        return QStringLiteral("F%1").arg(it->second);
    }
    return QStringLiteral("Key %1").arg(keyCode);
}

QString shortcutKeysText(std::uint32_t keyCode, std::uint32_t mask)
{
    return ShortcutSpoken::symbols(keyCode, mask).join(QString());
}

namespace ShortcutSpoken {

std::vector<Cap> caps(std::uint32_t keyCode, std::uint32_t mask)
{
    std::vector<Cap> result;
    for (const auto& row : kModifiers) {
        if ((mask & row.mask) != 0) {
            result.push_back(Cap {QString::fromUtf16(row.symbol), QString::fromLatin1(row.capWord),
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
            result.append(QString::fromUtf16(row.symbol));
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
            words.append(QString::fromLatin1(row.spokenWord));
        }
    }
    switch (keyCode) {
    case KeyCode::returnKey:
        words.append(QStringLiteral("Return"));
        break;
    case KeyCode::space:
        words.append(QStringLiteral("Space"));
        break;
    case KeyCode::tab:
        words.append(QStringLiteral("Tab"));
        break;
    default:
        words.append(shortcutKeyName(keyCode));
        break;
    }
    return words.join(QStringLiteral(" plus "));
}

} // namespace ShortcutSpoken

} // namespace brenlux
