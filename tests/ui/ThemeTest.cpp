#include "ui/Theme.h"

#include "ui/DesignTokens.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using brenlux::Appearance;
using brenlux::Theme;

namespace {

TEST(Theme, ReadsTheDesktopColourScheme)
{
    const struct {
        QVariant value;
        std::optional<Appearance> expected;
    } cases[] = {
        {QVariant::fromValue(0u), std::nullopt},
        {QVariant::fromValue(1u), Appearance::dark},
        {QVariant::fromValue(2u), Appearance::light},
        {QVariant::fromValue(3u), std::nullopt},
        {QVariant::fromValue(1), Appearance::dark},
        {QVariant(), std::nullopt},
        {QVariant(QStringLiteral("1")), std::nullopt},
        {QVariant(true), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Theme::appearanceForColorScheme(c.value), c.expected) << c.value.toString().toStdString();
    }
}

// Puts the shared theme back to following a light system.
class ThemeFollowing : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        QGuiApplication::setPalette(QPalette());
        reset();
    }
    static void reset()
    {
        Theme::instance().setSystemAppearance(std::nullopt);
        Theme::instance().followSystem();
    }
    static QColor shownBase()
    {
        return Theme::instance().colors()->value(QStringLiteral("color/surface/base")).value<QColor>();
    }
    static QColor baseIn(Appearance appearance)
    {
        return brenlux::tokens::color(QStringLiteral("color/surface/base"), appearance);
    }
};

TEST_F(ThemeFollowing, TheDesktopPreferenceComesBeforeThePalette)
{
    Theme& theme = Theme::instance();
    ASSERT_FALSE(Theme::paletteIsDark(QGuiApplication::palette()));
    ASSERT_EQ(theme.appearance(), Appearance::light);
    QSignalSpy changed(&theme, &Theme::appearanceChanged);

    theme.setSystemAppearance(Appearance::dark);
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    EXPECT_EQ(shownBase(), baseIn(Appearance::dark)) << "the colours QML reads follow";
    EXPECT_EQ(changed.count(), 1);

    // A dark palette while the desktop prefers light changes nothing.
    theme.setSystemAppearance(Appearance::light);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(theme.appearance(), Appearance::light);

    // No preference stated: the palette decides again.
    theme.setSystemAppearance(std::nullopt);
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    QGuiApplication::setPalette(QPalette());
    EXPECT_EQ(theme.appearance(), Appearance::light);
}

TEST_F(ThemeFollowing, AnExplicitAppearanceHoldsUntilTheThemeFollowsAgain)
{
    Theme& theme = Theme::instance();
    theme.setAppearance(Appearance::light);
    theme.setSystemAppearance(Appearance::dark);
    EXPECT_EQ(theme.appearance(), Appearance::light);

    theme.followSystem();
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    EXPECT_EQ(shownBase(), baseIn(Appearance::dark));
}

} // namespace
