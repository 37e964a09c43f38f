// The asset catalog: complete, legible in both appearances, and the only source of the
// colour and icon names the code uses.
#include "ui/AssetCatalog.h"
#include "ui/DesignTokens.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace brenlux;

namespace {

const QStringList kRequiredColors = {
    "color/surface/base", "color/surface/base-3", "color/surface/base-4", "color/surface/control",
    "color/surface/light", "color/surface/light-3", "color/surface/muted-2", "color/surface/muted-4",
    "color/surface/muted-6", "color/surface/raised", "color/surface/raised-2", "color/surface/raised-3",
    "color/surface/raised-4", "color/surface/raised-7", "color/surface/raised-8",
    "color/border/control", "color/border/strong-2", "color/border/subtle-2", "color/border/subtle-3",
    "color/border/subtle-4", "color/border/subtle-6",
    "color/text/inverse", "color/text/inverse-2", "color/text/primary", "color/text/primary-2",
    "color/text/secondary", "color/text/secondary-2", "color/text/secondary-3", "color/text/secondary-5",
    "color/text/secondary-6", "color/text/secondary-7",
    "color/icon/primary-2", "color/icon/secondary", "color/icon/secondary-2", "color/icon/secondary-3",
    "color/icon/secondary-5", "color/icon/secondary-6", "color/icon/secondary-8",
    "color/accent/blue-2", "color/accent/blue-3", "color/accent/blue-4", "color/accent/blue-5",
    "color/accent/blue-8", "color/accent/cyan", "color/accent/cyan-2", "color/accent/green-3",
    "color/accent/green-4", "color/accent/green-5", "color/accent/magenta", "color/accent/orange",
    "color/accent/red", "color/accent/red-2", "color/accent/red-5", "color/accent/violet",
    "color/accent/violet-2", "color/accent/violet-3", "color/accent/yellow", "color/accent/yellow-2",
    "color/accent/yellow-3",
    "color/status/error", "color/status/success-2",
    "Window Background", "Labels/Primary", "Labels/Secondary",
    "Labels - Vibrant (Use Plus Lighter | Darker)/Primary", "Labels - Vibrant (Use Plus Lighter | Darker)/Secondary",
    "Fills - Opaque/Primary", "Fills - Vibrant (Use Plus Lighter | Darker)/Tertiary", "Accents/Blue",
    "Accents - Vibrant/Blue", "Miscellaneous/Tooltips/Sidebar - BG - Active",
};

const QStringList kRequiredIcons = {
    "icon/settings", "icon/plus", "icon/plus-small", "icon/chevron-right", "icon/triangle-alert",
    "icon/clock-filled", "icon/claude",
    // named by the panels and windows that draw with the kit
    "icon/caret-down", "icon/close", "icon/current-arrow", "icon/ellipsis", "icon/item-close", "icon/menu",
    "icon/menu-close", "icon/menu-plus", "icon/pencil", "icon/pin-filled", "icon/pin-outline",
    "icon/pin-regular", "icon/three-dots",
};

double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(AssetCatalog, HoldsEveryTokenTheInterfaceNames)
{
    const AssetCatalog& catalog = AssetCatalog::shared();
    for (const QString& name : kRequiredColors) {
        EXPECT_TRUE(catalog.color(name).has_value()) << name.toStdString();
    }
    for (const QString& name : kRequiredIcons) {
        EXPECT_TRUE(catalog.icon(name).has_value()) << name.toStdString();
    }
    for (const char* symbol : {"chevron.up", "chevron.down", "arrow.counterclockwise", "xmark.circle"}) {
        EXPECT_TRUE(catalog.symbol(QString::fromLatin1(symbol)).has_value()) << symbol;
    }
    for (const char* style : {"title2", "title3", "body", "headline", "subheadline", "callout", "footnote", "caption",
                              "caption2", "caption2Medium", "captionMedium", "title2Bold", "title3Semibold",
                              "bodySemibold", "subheadlineMedium", "subheadlineSemibold"}) {
        EXPECT_TRUE(catalog.textStyle(QString::fromLatin1(style)).has_value()) << style;
    }
    EXPECT_EQ(catalog.textStyle("subheadlineSemibold")->weight, FontWeight::semibold);
    EXPECT_EQ(tokens::font("title3Semibold").weight(), QFont::DemiBold);
    EXPECT_EQ(tokens::font("body", 2.0).pixelSize(), 2 * tokens::font("body").pixelSize());
}

TEST(AssetCatalog, TextOnItsSurfacesMeetsAaContrastInBothAppearances)
{
    // Text colours on the surfaces the kit draws them on (WCAG AA: 4.5 for body text).
    const std::vector<std::pair<QString, QString>> pairs = {
        {"color/text/primary-2", "color/surface/base"},      {"color/text/primary-2", "color/surface/control"},
        {"color/text/primary-2", "color/surface/raised-3"},  {"color/text/primary-2", "Accents/Blue"},
        {"color/text/primary-2", "color/accent/blue-3"},     {"color/text/primary", "color/surface/base"},
        {"color/text/secondary", "color/surface/base"},      {"color/text/secondary", "Window Background"},
        {"color/text/secondary", "color/surface/raised-3"},  {"color/text/secondary-5", "color/surface/control"},
        {"color/text/inverse", "color/surface/light-3"},     {"Labels/Secondary", "color/surface/raised-3"},
        {"Labels/Secondary", "Window Background"},           {"Labels/Primary", "Window Background"},
        {"color/accent/red", "Window Background"},           {"color/status/success-2", "Window Background"},
        {"color/status/error", "color/surface/base"},        {"color/text/secondary-2", "color/surface/base"},
        {"color/text/secondary-3", "color/surface/base"},    {"color/text/secondary-6", "color/surface/base"},
        {"color/text/secondary-7", "color/surface/base"},
        {"Labels - Vibrant (Use Plus Lighter | Darker)/Primary", "Window Background"},
    };
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& [text, surface] : pairs) {
            const double ratio = contrast(tokens::color(text, appearance), tokens::color(surface, appearance));
            EXPECT_GE(ratio, 4.5) << text.toStdString() << " on " << surface.toStdString() << " ("
                                  << toText(appearance).toStdString() << ")";
        }
    }
}

TEST(AssetCatalog, EveryColourDiffersBetweenTheAppearancesWhereItMatters)
{
    // The surfaces and the main text colours turn over between light and dark.
    for (const char* name : {"color/surface/base", "color/surface/control", "color/text/primary-2", "Window Background"}) {
        const QColor light = tokens::color(QString::fromLatin1(name), Appearance::light);
        const QColor dark = tokens::color(QString::fromLatin1(name), Appearance::dark);
        EXPECT_GT(std::abs(luminance(light) - luminance(dark)), 0.3) << name;
    }
}

TEST(AssetCatalog, IconsRenderAndTemplatesTakeTheirTint)
{
    const AssetCatalog& catalog = AssetCatalog::shared();
    for (const QString& name : catalog.iconNames()) {
        const QImage image = tokens::renderImage(name, QSize(24, 24), QColor(Qt::red));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        int painted = 0;
        bool onlyTint = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 200) {
                    ++painted;
                    onlyTint = onlyTint && pixel.red() > 200 && pixel.green() < 40 && pixel.blue() < 40;
                }
            }
        }
        EXPECT_GT(painted, 10) << name.toStdString() << " draws nothing";
        EXPECT_EQ(onlyTint, catalog.icon(name)->isTemplate) << name.toStdString();
    }
    EXPECT_TRUE(tokens::renderImage("icon/no-such-icon", QSize(8, 8)).isNull());
}

TEST(AssetCatalog, RefusesAColourWithoutBothAppearances)
{
    QTemporaryDir dir;
    const auto write = [&](const QByteArray& json) {
        QFile file(dir.filePath("catalog.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    };
    QString error;
    write(R"({"colors": {"color/a": {"light": "#FFFFFF"}}})");
    EXPECT_FALSE(AssetCatalog::load(dir.filePath("catalog.json"), &error));
    EXPECT_TRUE(error.contains("color/a"));

    write(R"({"colors": {"color/a": {"light": "#FFFFFF", "dark": "#00000080"}}, "icons": {"icon/x": {"file": "../x.svg"}}})");
    EXPECT_FALSE(AssetCatalog::load(dir.filePath("catalog.json"), &error));

    write(R"({"colors": {"color/a": {"light": "#FFFFFF", "dark": "#00000080"}}})");
    const auto catalog = AssetCatalog::load(dir.filePath("catalog.json"), &error);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->color("color/a")->dark, QColor(0, 0, 0, 0x80));
}

TEST(AssetCatalog, EveryTokenNameUsedInTheSourcesExists)
{
    // Scans every C++ and QML file under src/ for colour, icon and symbol names.
    const QString root = QStringLiteral(BRENLUX_UI_SOURCE_DIR);
    const QRegularExpression prefixed(QStringLiteral(R"re("((?:color|icon)/[A-Za-z0-9_./-]+)")re"));
    const QRegularExpression looked(QStringLiteral(R"re((?:colors\s*\[\s*|tokens::color\(\s*|color\(\s*QStringLiteral\()"([^"]+)")re"));
    const QRegularExpression symbols(QStringLiteral(R"re((?:symbol\s*:\s*"|"symbol:)([A-Za-z0-9.]+)")re"));
    const AssetCatalog& catalog = AssetCatalog::shared();

    int files = 0;
    int names = 0;
    QDirIterator it(root, {"*.cpp", "*.h", "*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        for (auto match = prefixed.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            ++names;
            const bool known = name.startsWith("icon/") ? catalog.icon(name).has_value() : catalog.color(name).has_value();
            EXPECT_TRUE(known) << name.toStdString() << " in " << path.toStdString();
        }
        for (auto match = looked.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            ++names;
            EXPECT_TRUE(catalog.color(name).has_value()) << name.toStdString() << " in " << path.toStdString();
        }
        for (auto match = symbols.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            ++names;
            EXPECT_TRUE(catalog.symbol(name).has_value()) << name.toStdString() << " in " << path.toStdString();
        }
    }
    EXPECT_GT(files, 10);
    EXPECT_GT(names, 50);
}
