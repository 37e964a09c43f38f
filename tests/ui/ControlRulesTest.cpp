// The rules behind the kit's controls: opacities, seeking, footer and shortcut texts,
// number-field limits and the settings slider.
#include "ui/ControlRules.h"

#include <gtest/gtest.h>

using namespace brenlux::controls;

TEST(ControlRules, PanelButtonsDimWhenDisabledAndWhilePressed)
{
    EXPECT_DOUBLE_EQ(panelControlOpacity(true, false), 1.0);
    EXPECT_DOUBLE_EQ(panelControlOpacity(true, true), 0.7);
    // A disabled button does not darken further when clicked.
    EXPECT_DOUBLE_EQ(panelControlOpacity(false, false), 0.5);
    EXPECT_DOUBLE_EQ(panelControlOpacity(false, true), 0.5);
    EXPECT_DOUBLE_EQ(pressedOpacity(true), 0.7);
    EXPECT_DOUBLE_EQ(pressedOpacity(false), 1.0);
}

TEST(ControlRules, SeekFractionAcceptsFourPointsOfSlop)
{
    struct Case {
        double x;
        double y;
        double width;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {50, 5, 100, 0.5},
        {-3, 5, 100, 0.0},          // 3 points left still seeks, to the start
        {-5, 5, 100, std::nullopt}, // 5 points left does nothing
        {103.5, 5, 100, 1.0},       // beyond the right end within 4 points
        {50, 14.5, 100, std::nullopt},
        {50, -4, 100, 0.5},
        {0, 5, 0, std::nullopt}, // a strip of width 0 never reports
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seekFraction(c.x, c.y, c.width, 10), c.expected) << c.x << "," << c.y << " width " << c.width;
    }
}

TEST(ControlRules, ProgressAndFractionsAreHeldToZeroAndOne)
{
    EXPECT_DOUBLE_EQ(clampFraction(0.5), 0.5);
    EXPECT_DOUBLE_EQ(clampFraction(-1), 0);
    EXPECT_DOUBLE_EQ(clampFraction(3), 1);
    EXPECT_DOUBLE_EQ(clampFraction(std::nan("")), 0);
}

TEST(ControlRules, SearchTokensAreUniqueAndPrefixed)
{
    const QString a = newSearchToken();
    const QString b = newSearchToken();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("com.dorvalmenkite.brenlux.search."));
    EXPECT_EQ(a.size(), QString("com.dorvalmenkite.brenlux.search.").size() + 36);
}

TEST(ControlRules, FooterAddButtonTexts)
{
    EXPECT_EQ(footerAddHelp(true, false, "New Workspace"), "New Workspace");
    EXPECT_EQ(footerAddHelp(true, true, "New Workspace"), "Close");
    EXPECT_EQ(footerAddHelp(false, true, "New Workspace"), "Not available yet");
    EXPECT_EQ(footerAddAccessibilityLabel(true, false, "New Workspace"), "New Workspace");
    EXPECT_EQ(footerAddAccessibilityLabel(true, true, "New Workspace"), "Close New Workspace");
    EXPECT_EQ(footerAddAccessibilityLabel(false, false, "New Workspace"), "New Workspace (not available yet)");
}

TEST(ControlRules, ShortcutChipTexts)
{
    struct Case {
        std::optional<QString> keys;
        bool recording;
        QString text;
        bool secondary;
    };
    const Case cases[] = {
        {std::nullopt, false, "Not set", true},
        {QString("Alt+Space"), false, "Alt+Space", false},
        {QString("Alt+Space"), true, "Press shortcut\u2026", true},
        {std::nullopt, true, "Press shortcut\u2026", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortcutChipText(c.keys, c.recording), c.text);
        EXPECT_EQ(shortcutChipIsSecondary(c.keys, c.recording), c.secondary);
    }
    EXPECT_EQ(shortcutChipHint(true, false), "Records a new shortcut.");
    EXPECT_EQ(shortcutChipHint(true, true), "Press the new shortcut, or Escape to cancel.");
    EXPECT_EQ(shortcutChipHint(false, true), QString());
}

TEST(ControlRules, NumberEntriesAreClampedIntoTheRange)
{
    const QLocale c = QLocale::c();
    EXPECT_EQ(parseNumberEntry("5000", kDelayRange, c), 2000);
    EXPECT_EQ(parseNumberEntry("-3", kDelayRange, c), 0);
    EXPECT_EQ(parseNumberEntry(" 250 ", kDelayRange, c), 250);
    EXPECT_EQ(parseNumberEntry("", kDelayRange, c), std::nullopt);
    EXPECT_EQ(parseNumberEntry("abc", kDelayRange, c), std::nullopt);
    EXPECT_EQ(parseNumberEntry("12.5", kDelayRange, c), std::nullopt);
    EXPECT_EQ(parseNumberEntry("99999999999999999999", kDelayRange, c), 2000);
    // The user's locale: German digits group with "." but the field never shows groups.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(parseNumberEntry("1500", kDelayRange, german), 1500);
}

TEST(ControlRules, NumbersShowMinimumDigitsWithoutGroupSeparators)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(formatNumber(5, 2, english), "05");
    EXPECT_EQ(formatNumber(2000, 1, english), "2000");
    EXPECT_EQ(formatNumber(0, 1, english), "0");
    EXPECT_EQ(formatNumber(std::nullopt, 1, english), QString());
    EXPECT_EQ(formatNumber(1234567, 1, QLocale(QLocale::German, QLocale::Germany)), "1234567");
}

TEST(ControlRules, StepperStartsFromTheLowerBoundAndStaysInRange)
{
    EXPECT_EQ(stepValue(std::nullopt, kDelayRange, kDelayStep, +1), 50);
    EXPECT_EQ(stepValue(std::nullopt, kDelayRange, kDelayStep, -1), 0);
    EXPECT_EQ(stepValue(1980, kDelayRange, kDelayStep, +1), 2000);
    EXPECT_EQ(stepValue(300, kDelayRange, kDelayStep, -1), 250);
}

TEST(ControlRules, SliderFollowsThePointerAndStepsByATenth)
{
    EXPECT_DOUBLE_EQ(sliderValueAt(5), 0);
    EXPECT_DOUBLE_EQ(sliderValueAt(0), 0); // a click at the far left
    EXPECT_DOUBLE_EQ(sliderValueAt(45), 0.5);
    EXPECT_DOUBLE_EQ(sliderValueAt(90), 1);
    EXPECT_DOUBLE_EQ(sliderStepped(0.95, 0.1), 1.0);
    EXPECT_DOUBLE_EQ(sliderStepped(0.3, -0.1), 0.2);
    EXPECT_DOUBLE_EQ(sliderStepped(0.05, -0.1), 0.0);
    EXPECT_DOUBLE_EQ(sliderStepped(1.4, -0.1), 1.0);
    EXPECT_EQ(sliderPercentText(1.4, QLocale::c()), "100%");
    EXPECT_EQ(sliderPercentText(0.256, QLocale::c()), "26%");
}
