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

TEST(ShortcutValidation, KeyNamesAndTexts)
{
    EXPECT_EQ(shortcutKeyName(44), QStringLiteral("/"));
    EXPECT_EQ(shortcutKeyName(0), QStringLiteral("A"));
    EXPECT_EQ(shortcutKeyName(29), QStringLiteral("0"));
    EXPECT_EQ(shortcutKeyName(64), QStringLiteral("F17"));
    EXPECT_EQ(shortcutKeyName(76), QStringLiteral("Key 76"));
    EXPECT_EQ(shortcutKeyName(42), QStringLiteral("\\"));
    EXPECT_EQ(shortcutKeysText(53, CarbonModifier::option), QStringLiteral("\u2325Key 53"));
    EXPECT_EQ(shortcutKeysText(49, CarbonModifier::option | CarbonModifier::shift), QStringLiteral("\u2325\u21E7Space"));
    // Control, Option, Shift, Command whatever order the mask bits have.
    EXPECT_EQ(shortcutKeysText(0, CarbonModifier::all), QStringLiteral("\u2303\u2325\u21E7\u2318A"));
}

TEST(ShortcutValidation, CapsAndSpokenForms)
{
    const auto tabCaps = ShortcutSpoken::caps(48, CarbonModifier::option);
    ASSERT_EQ(tabCaps.size(), 2u);
    EXPECT_EQ(tabCaps[0], (ShortcutSpoken::Cap {QStringLiteral("\u2325"), QStringLiteral("option"),
                                                QStringLiteral("onboarding/key-option"), 42}));
    EXPECT_EQ(tabCaps[1], (ShortcutSpoken::Cap {QStringLiteral("\u21E5"), std::nullopt,
                                                QStringLiteral("onboarding/key-tab"), 59}));
    EXPECT_EQ(ShortcutSpoken::caps(111, CarbonModifier::control).back().width, 90);
    EXPECT_EQ(ShortcutSpoken::spoken(36, CarbonModifier::command), QStringLiteral("Command plus Return"));
    EXPECT_EQ(ShortcutSpoken::spoken(0, CarbonModifier::option), QStringLiteral("Option plus A"));
    EXPECT_EQ(ShortcutSpoken::spoken(48, CarbonModifier::option | CarbonModifier::shift),
              QStringLiteral("Option plus Shift plus Tab"));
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
