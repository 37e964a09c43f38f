#pragma once

#include "ui/AssetCatalog.h"

#include <QFont>
#include <QObject>
#include <QQmlPropertyMap>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace brenlux {

// The design tokens as QML sees them: `Theme.colors["color/surface/base"]` and
// `Theme.fonts.body` follow the current appearance and text scale; `Theme.icon("icon/plus",
// tint)` gives the image address of an icon. One instance for the whole process.
//
// The appearance follows the system until someone sets it explicitly: the desktop's colour
// scheme preference when it states one, otherwise the application palette (a dark window
// colour means the dark appearance).
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark WRITE setDark NOTIFY appearanceChanged)
    Q_PROPERTY(QString appearance READ appearanceName NOTIFY appearanceChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)
    Q_PROPERTY(QQmlPropertyMap* fonts READ fonts CONSTANT)
    Q_PROPERTY(QStringList colorNames READ colorNames CONSTANT)
    Q_PROPERTY(QStringList iconNames READ iconNames CONSTANT)
    Q_PROPERTY(QStringList symbolNames READ symbolNames CONSTANT)
    Q_PROPERTY(QStringList textStyleNames READ textStyleNames CONSTANT)

public:
    static Theme& instance();
    static Theme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance appearance);
    // Back to following the system.
    void followSystem();
    // The desktop's colour scheme preference; none when the desktop states no preference.
    void setSystemAppearance(std::optional<Appearance> appearance);

    bool isDark() const { return m_appearance == Appearance::dark; }
    void setDark(bool dark) { setAppearance(dark ? Appearance::dark : Appearance::light); }
    QString appearanceName() const { return toText(m_appearance); }

    // 1 for the standard sizes; follows the application font until set explicitly.
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    QQmlPropertyMap* colors() const { return m_colors; }
    QQmlPropertyMap* fonts() const { return m_fonts; }

    QStringList colorNames() const { return AssetCatalog::shared().colorNames(); }
    QStringList iconNames() const { return AssetCatalog::shared().iconNames(); }
    QStringList symbolNames() const { return AssetCatalog::shared().symbolNames(); }
    QStringList textStyleNames() const { return AssetCatalog::shared().textStyleNames(); }

    // The colour of a token now (C++ callers).
    QColor color(const QString& name) const;

    // "image://brenlux/icon/plus", tinted "...?tint=aarrggbb" (a fully transparent tint means
    // none: the image in its own colours); symbol images are named "symbol:chevron.up".
    Q_INVOKABLE QUrl icon(const QString& name, const QColor& tint = QColor()) const;
    Q_INVOKABLE QUrl symbol(const QString& name, const QColor& tint = QColor()) const;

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
