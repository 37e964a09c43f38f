#pragma once

#include "ui/AssetCatalog.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QVariantHash>

#include <optional>

namespace brenlux::tokens {

// The colour of a token in one appearance; an invalid colour (and a warning) for an unknown name.
QColor color(const QString& name, Appearance appearance);
// Every colour token of the catalog in one appearance, by name (to fill a QML property map in
// one insert: a map given its names one by one builds its properties again for each new one).
QVariantHash colors(Appearance appearance);

// The font of a text style token at a text scale (1 = the standard sizes); the application's
// font family, sized in logical pixels, with the style's weight applied.
QFont font(const QString& style, qreal textScale = 1.0);

QFont::Weight qtWeight(FontWeight weight);

// Draws an icon ("icon/plus") or a symbol image ("symbol:chevron.up") stretched to `size`.
// A template image is tinted with `tint` (its shape in that colour); an image in its own
// colours ignores the tint. A null image for an unknown name. Parsed SVGs are kept for reuse.
QImage renderImage(const QString& name, QSize size, const std::optional<QColor>& tint = std::nullopt);

} // namespace brenlux::tokens
