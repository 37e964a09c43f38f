#include "panels/ShortcutValidation.h"

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

constexpr std::uint64_t kCmd = KeyEventFlag::command;
constexpr std::uint64_t kOpt = KeyEventFlag::option;
constexpr std::uint64_t kCtl = KeyEventFlag::control;
constexpr std::uint64_t kShift = KeyEventFlag::shift;
constexpr std::uint16_t kK = 40;
constexpr std::uint16_t kF5 = 96;
constexpr std::uint16_t kF13 = 105;

enum class Outcome { accepted, needsModifier, commandOnly, cancelled };

struct ValidationCase {
    const char* name;
    std::uint16_t key;
    std::uint64_t flags;
    Outcome outcome;
};

Outcome classify(const ShortcutValidation& result)
{
    if (std::holds_alternative<ShortcutAccepted>(result)) {
        return Outcome::accepted;
    }
    if (std::holds_alternative<ShortcutCancelled>(result)) {
        return Outcome::cancelled;
    }
    const QString& message = std::get<ShortcutRejected>(result).message;
    return message.startsWith(QStringLiteral("Apps use")) ? Outcome::commandOnly : Outcome::needsModifier;
}

TEST(ShortcutValidation, DecidesEachCombination)
{
    const ValidationCase cases[] = {
        {"Escape alone", 53, 0, Outcome::cancelled},
        {"Option+Escape", 53, kOpt, Outcome::accepted},
        {"Shift+Escape", 53, kShift, Outcome::needsModifier},
        {"K", kK, 0, Outcome::needsModifier},
        {"Shift+K", kK, kShift, Outcome::needsModifier},
        {"Command+K", kK, kCmd, Outcome::commandOnly},
        {"Command+Shift+K", kK, kCmd | kShift, Outcome::commandOnly},
        {"Option+K", kK, kOpt, Outcome::accepted},
        {"Control+K", kK, kCtl, Outcome::accepted},
        {"Command+Option+K", kK, kCmd | kOpt, Outcome::accepted},
        {"F5", kF5, 0, Outcome::accepted},
        {"Shift+F5", kF5, kShift, Outcome::accepted},
        {"Command+F5", kF5, kCmd, Outcome::accepted},
        {"F13", kF13, 0, Outcome::accepted},
        {"Caps Lock + K", kK, KeyEventFlag::capsLock, Outcome::needsModifier},
        {"Function + Option+K", kK, KeyEventFlag::function | kOpt, Outcome::accepted},
        {"Caps Lock + Command+K", kK, KeyEventFlag::capsLock | kCmd, Outcome::commandOnly},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classify(validateShortcut(c.key, c.flags)), c.outcome) << c.name;
    }
}

TEST(ShortcutValidation, AcceptedCarriesTheMaskWithoutLockOrFunctionBits)
{
    const auto result = validateShortcut(kK, kOpt | kShift | KeyEventFlag::capsLock | KeyEventFlag::function);
    ASSERT_TRUE(std::holds_alternative<ShortcutAccepted>(result));
    EXPECT_EQ(std::get<ShortcutAccepted>(result),
              (ShortcutAccepted {kK, CarbonModifier::option | CarbonModifier::shift}));
}

TEST(ShortcutValidation, RefusalTextsUseTheDisplayNames)
{
    EXPECT_EQ(std::get<ShortcutRejected>(validateShortcut(kK, kShift)).message,
              QStringLiteral("Use Alt or Ctrl with the key, for example Alt+Space."));
    EXPECT_EQ(std::get<ShortcutRejected>(validateShortcut(kK, kCmd)).message,
              QStringLiteral("Apps use Super shortcuts for their own commands. Add Alt or Ctrl, for example Alt+Space."));
}

constexpr std::uint32_t kControl = CarbonModifier::control;
constexpr std::uint32_t kAlt = CarbonModifier::option;
constexpr std::uint32_t kShiftMask = CarbonModifier::shift;
constexpr std::uint32_t kSuper = CarbonModifier::command;

struct TextCase {
    std::uint32_t key;
    std::uint32_t mask;
    const char* text;
    const char* spoken;
};

TEST(ShortcutValidation, EveryModifierCombinationInOneOrder)
{
    // All sixteen subsets, always written Ctrl, Alt, Shift, Super whatever the mask's bit order.
    const TextCase cases[] = {
        {kK, 0, "K", "K"},
        {kK, kControl, "Ctrl+K", "Control plus K"},
        {kK, kAlt, "Alt+K", "Alt plus K"},
        {kK, kShiftMask, "Shift+K", "Shift plus K"},
        {kK, kSuper, "Super+K", "Super plus K"},
        {kK, kControl | kAlt, "Ctrl+Alt+K", "Control plus Alt plus K"},
        {kK, kControl | kShiftMask, "Ctrl+Shift+K", "Control plus Shift plus K"},
        {kK, kControl | kSuper, "Ctrl+Super+K", "Control plus Super plus K"},
        {kK, kAlt | kShiftMask, "Alt+Shift+K", "Alt plus Shift plus K"},
        {kK, kAlt | kSuper, "Alt+Super+K", "Alt plus Super plus K"},
        {kK, kShiftMask | kSuper, "Shift+Super+K", "Shift plus Super plus K"},
        {kK, kControl | kAlt | kShiftMask, "Ctrl+Alt+Shift+K", "Control plus Alt plus Shift plus K"},
        {kK, kControl | kAlt | kSuper, "Ctrl+Alt+Super+K", "Control plus Alt plus Super plus K"},
        {kK, kControl | kShiftMask | kSuper, "Ctrl+Shift+Super+K", "Control plus Shift plus Super plus K"},
        {kK, kAlt | kShiftMask | kSuper, "Alt+Shift+Super+K", "Alt plus Shift plus Super plus K"},
        {kK, CarbonModifier::all, "Ctrl+Alt+Shift+Super+K", "Control plus Alt plus Shift plus Super plus K"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcutKeysText(c.key, c.mask), QString::fromUtf8(c.text)) << c.mask;
        EXPECT_EQ(ShortcutSpoken::spoken(c.key, c.mask), QString::fromUtf8(c.spoken)) << c.mask;
        EXPECT_EQ(ShortcutSpoken::symbols(c.key, c.mask).join(QLatin1Char('+')), QString::fromUtf8(c.text)) << c.mask;
    }
}

TEST(ShortcutValidation, KeyTextsAndSpokenForms)
{
    const TextCase cases[] = {
        // Letters and digits at their key positions.
        {0, kAlt, "Alt+A", "Alt plus A"},
        {6, kControl, "Ctrl+Z", "Control plus Z"},
        {29, kAlt, "Alt+0", "Alt plus 0"},
        {18, kControl | kShiftMask, "Ctrl+Shift+1", "Control plus Shift plus 1"},
        {25, kSuper | kAlt, "Alt+Super+9", "Alt plus Super plus 9"},
        // Function keys, by their codes (not in numeric order).
        {122, 0, "F1", "F1"},
        {96, kShiftMask, "Shift+F5", "Shift plus F5"},
        {111, kControl, "Ctrl+F12", "Control plus F12"},
        {105, 0, "F13", "F13"},
        {64, kAlt, "Alt+F17", "Alt plus F17"},
        {90, kSuper, "Super+F20", "Super plus F20"},
        // Arrows and the navigation keys.
        {123, kAlt, "Alt+Left", "Alt plus Left"},
        {124, kAlt, "Alt+Right", "Alt plus Right"},
        {126, kControl, "Ctrl+Up", "Control plus Up"},
        {125, kControl, "Ctrl+Down", "Control plus Down"},
        {115, kAlt, "Alt+Home", "Alt plus Home"},
        {119, kAlt, "Alt+End", "Alt plus End"},
        {116, kControl, "Ctrl+Page Up", "Control plus Page Up"},
        {121, kControl, "Ctrl+Page Down", "Control plus Page Down"},
        {51, kAlt, "Alt+Backspace", "Alt plus Backspace"},
        {117, kAlt, "Alt+Delete", "Alt plus Delete"},
        {114, kAlt, "Alt+Insert", "Alt plus Insert"},
        // Space, Return, Tab, Escape.
        {49, kAlt, "Alt+Space", "Alt plus Space"},
        {49, kAlt | kShiftMask, "Alt+Shift+Space", "Alt plus Shift plus Space"},
        {36, kSuper, "Super+Return", "Super plus Return"},
        {48, kSuper, "Super+Tab", "Super plus Tab"},
        {48, kAlt | kShiftMask, "Alt+Shift+Tab", "Alt plus Shift plus Tab"},
        {53, kAlt, "Alt+Escape", "Alt plus Escape"},
        // The keypad.
        {82, kControl, "Ctrl+Keypad 0", "Control plus Keypad 0"},
        {83, kAlt, "Alt+Keypad 1", "Alt plus Keypad 1"},
        {89, kAlt, "Alt+Keypad 7", "Alt plus Keypad 7"},
        {91, kAlt, "Alt+Keypad 8", "Alt plus Keypad 8"},
        {92, kAlt, "Alt+Keypad 9", "Alt plus Keypad 9"},
        {76, kControl, "Ctrl+Keypad Enter", "Control plus Keypad Enter"},
        {69, kAlt, "Alt+Keypad +", "Alt plus Keypad +"},
        {78, kAlt, "Alt+Keypad -", "Alt plus Keypad -"},
        {67, kAlt, "Alt+Keypad *", "Alt plus Keypad *"},
        {75, kAlt, "Alt+Keypad /", "Alt plus Keypad /"},
        {65, kAlt, "Alt+Keypad .", "Alt plus Keypad ."},
        // Punctuation keeps its character, "+" included as a separator only.
        {44, kAlt, "Alt+/", "Alt plus /"},
        {42, kControl, "Ctrl+\\", "Control plus \\"},
        {50, kAlt, "Alt+`", "Alt plus `"},
        {27, kControl, "Ctrl+-", "Control plus -"},
        // A code without a name.
        {10, kAlt, "Alt+Key 10", "Alt plus Key 10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcutKeysText(c.key, c.mask), QString::fromUtf8(c.text)) << c.key;
        EXPECT_EQ(ShortcutSpoken::spoken(c.key, c.mask), QString::fromUtf8(c.spoken)) << c.key;
    }
}

TEST(ShortcutValidation, KeyCaps)
{
    const auto tabCaps = ShortcutSpoken::caps(48, CarbonModifier::option);
    ASSERT_EQ(tabCaps.size(), 2u);
    EXPECT_EQ(tabCaps[0], (ShortcutSpoken::Cap {QStringLiteral("Alt"), std::nullopt,
                                                QStringLiteral("onboarding/key-option"), 42}));
    EXPECT_EQ(tabCaps[1], (ShortcutSpoken::Cap {QStringLiteral("Tab"), std::nullopt,
                                                QStringLiteral("onboarding/key-tab"), 90}));

    const auto all = ShortcutSpoken::caps(0, CarbonModifier::all);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], (ShortcutSpoken::Cap {QStringLiteral("Ctrl"), std::nullopt, std::nullopt, 42}));
    EXPECT_EQ(all[2], (ShortcutSpoken::Cap {QStringLiteral("Shift"), std::nullopt,
                                            QStringLiteral("onboarding/key-shift"), 59}));
    EXPECT_EQ(all[3], (ShortcutSpoken::Cap {QStringLiteral("Super"), std::nullopt, std::nullopt, 42}));
    EXPECT_EQ(all[4], (ShortcutSpoken::Cap {QStringLiteral("A"), std::nullopt, std::nullopt, 59}));
    EXPECT_EQ(ShortcutSpoken::caps(111, CarbonModifier::control).back().width, 90);
    // The caps spell the same text as the display text.
    QStringList spelled;
    for (const auto& cap : all) {
        spelled.append(cap.symbol);
    }
    EXPECT_EQ(spelled.join(QLatin1Char('+')), shortcutKeysText(0, CarbonModifier::all));
}

TEST(ShortcutValidation, ModifierMaskRoundTrip)
{
    for (std::uint32_t mask = 0; mask <= CarbonModifier::all; mask += 0x100) {
        if ((mask & ~CarbonModifier::all) != 0) {
            continue;
        }
        EXPECT_EQ(carbonModifierMask(modifierFlagsFromCarbon(mask)), mask) << mask;
    }
}

} // namespace
