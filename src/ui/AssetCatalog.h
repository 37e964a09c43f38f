#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace brenlux {

// The two looks of every colour token.
enum class Appearance {
    light,
    dark,
};

QString toText(Appearance appearance);

// A colour token: one value per appearance.
struct ColorAsset {
    QColor light;
    QColor dark;

    QColor resolve(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }
    bool operator==(const ColorAsset&) const = default;
};

// An image of the catalog: an SVG file, drawn in its own colours or tinted as a template.
struct IconAsset {
    QString resourcePath;
    bool isTemplate = true;

    bool operator==(const IconAsset&) const = default;
};

enum class FontWeight {
    regular,
    medium,
    semibold,
    bold,
};

// A text style token: a size in logical pixels at the standard text scale, and a weight.
struct TextStyle {
    qreal size = 13;
    FontWeight weight = FontWeight::regular;

    bool operator==(const TextStyle&) const = default;
};

// The asset catalog: every colour, icon, symbol image and text style of the kit, by name.
// The shipped catalog is read once from the resources ("catalog.json" beside the SVG files).
class AssetCatalog {
public:
    // The catalog built into the program, loaded on first use (safe when first uses race).
    static const AssetCatalog& shared();

    // Reads a catalog file; on failure answers none and puts the reason in `error`.
    static std::optional<AssetCatalog> load(const QString& path, QString* error = nullptr);

    std::optional<ColorAsset> color(const QString& name) const;
    std::optional<IconAsset> icon(const QString& name) const;
    // Symbol images named like the system symbols the controls ask for ("chevron.up").
    std::optional<IconAsset> symbol(const QString& name) const;
    std::optional<TextStyle> textStyle(const QString& name) const;

    QStringList colorNames() const;
    QStringList iconNames() const;
    QStringList symbolNames() const;
    QStringList textStyleNames() const;

private:
    QHash<QString, ColorAsset> m_colors;
    QHash<QString, IconAsset> m_icons;
    QHash<QString, IconAsset> m_symbols;
    QHash<QString, TextStyle> m_textStyles;
};

// Parses "#RRGGBB" or "#RRGGBBAA"; an invalid colour for anything else.
QColor parseCatalogColor(const QString& text);

// The resource path of the shipped catalog.
inline constexpr const char* kCatalogResource = ":/brenlux/ui/assets/catalog.json";

} // namespace brenlux
