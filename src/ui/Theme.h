#pragma once

#include "ui/AssetCatalog.h"

#include <QFont>
#include <QObject>
#include <QQmlPropertyMap>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace brenlux {

// The desktop's appearance and text scale, one instance for the whole process: the
// appearance of every window that is not forced dark (see `WindowAppearance`). Views read it
// through their window's scope (`Theme.colors[...]` in QML, see `ThemeScope`).
//
// The appearance follows the system until someone sets it explicitly: the desktop's colour
// scheme preference when it states one, otherwise the application palette (a dark window
// colour means the dark appearance).
class Theme : public QObject {
    Q_OBJECT

public:
    static Theme& instance();

    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance appearance);
    // Back to following the system.
    void followSystem();
    // The desktop's colour scheme preference; none when the desktop states no preference.
    void setSystemAppearance(std::optional<Appearance> appearance);
    // The same from the desktop portal's "color-scheme" value (`appearanceForColorScheme`).
    void setDesktopColorScheme(const QVariant& portalValue);

    // 1 for the standard sizes; follows the application font until set explicitly.
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    // The colour tokens in this appearance, and the text styles at this scale, by name.
    QQmlPropertyMap* colors() const { return m_colors; }
    QQmlPropertyMap* fonts() const { return m_fonts; }

    // The colour of a token now (C++ callers).
    QColor color(const QString& name) const;

    // "image://brenlux/icon/plus", tinted "...?tint=aarrggbb" (a fully transparent tint means
    // none: the image in its own colours); symbol images are named "symbol:chevron.up".
    QUrl icon(const QString& name, const QColor& tint = QColor()) const;
    QUrl symbol(const QString& name, const QColor& tint = QColor()) const;

    // The text scale that follows the application font (its size over 10 points, at least 1).
    static qreal textScaleOf(const QFont& applicationFont);

    // Whether a palette asks for the dark appearance (its window colour is dark).
    static bool paletteIsDark(const QPalette& palette);
    // The desktop portal's "color-scheme" value: 1 prefers dark, 2 prefers light, anything
    // else states no preference.
    static std::optional<Appearance> appearanceForColorScheme(const QVariant& value);

signals:
    void appearanceChanged();
    void textScaleChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Theme();
    void fillColors();
    void fillFonts();
    Appearance followedAppearance() const;
    void show(Appearance appearance);

    Appearance m_appearance = Appearance::light;
    std::optional<Appearance> m_systemAppearance;
    bool m_followsSystem = true;
    bool m_followsFont = true;
    qreal m_textScale = 1.0;
    QQmlPropertyMap* m_colors;
    QQmlPropertyMap* m_fonts;
};

} // namespace brenlux
