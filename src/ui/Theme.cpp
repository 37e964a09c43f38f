#include "ui/Theme.h"

#include "ui/DesignTokens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace brenlux {

Theme::Theme()
    : m_colors(new QQmlPropertyMap(this))
    , m_fonts(new QQmlPropertyMap(this))
{
    if (qGuiApp) {
        m_appearance = followedAppearance();
        m_textScale = textScaleOf(QGuiApplication::font());
        qGuiApp->installEventFilter(this);
    }
    fillColors();
    fillFonts();
}

Theme& Theme::instance()
{
    // Made once and kept for the life of the process, like the tokens it serves.
    static Theme* theme = new Theme();
    return *theme;
}

qreal Theme::textScaleOf(const QFont& applicationFont)
{
    // The text styles are sized for a 10-point desktop font; a larger font chosen by the
    // user scales them all.
    const qreal points = applicationFont.pointSizeF();
    return points > 0 ? qBound(1.0, points / 10.0, 3.0) : 1.0;
}

bool Theme::paletteIsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

std::optional<Appearance> Theme::appearanceForColorScheme(const QVariant& value)
{
    // The portal sends an unsigned 32-bit number; a value of another kind states nothing.
    switch (value.userType()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        break;
    default:
        return std::nullopt;
    }
    switch (value.toLongLong()) {
    case 1:
        return Appearance::dark;
    case 2:
        return Appearance::light;
    default:
        return std::nullopt;
    }
}

Appearance Theme::followedAppearance() const
{
    if (m_systemAppearance) {
        return *m_systemAppearance;
    }
    if (qGuiApp && paletteIsDark(QGuiApplication::palette())) {
        return Appearance::dark;
    }
    return Appearance::light;
}

void Theme::show(Appearance appearance)
{
    if (appearance == m_appearance) {
        return;
    }
    m_appearance = appearance;
    fillColors();
    emit appearanceChanged();
}

void Theme::setAppearance(Appearance appearance)
{
    m_followsSystem = false;
    show(appearance);
}

void Theme::followSystem()
{
    m_followsSystem = true;
    show(followedAppearance());
}

void Theme::setSystemAppearance(std::optional<Appearance> appearance)
{
    m_systemAppearance = appearance;
    if (m_followsSystem) {
        show(followedAppearance());
    }
}

void Theme::setDesktopColorScheme(const QVariant& portalValue)
{
    setSystemAppearance(appearanceForColorScheme(portalValue));
}

void Theme::setTextScale(qreal scale)
{
    m_followsFont = false;
    scale = qBound(0.5, scale, 3.0);
    if (qFuzzyCompare(scale, m_textScale)) {
        return;
    }
    m_textScale = scale;
    fillFonts();
    emit textScaleChanged();
}

bool Theme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange && m_followsSystem) {
        show(followedAppearance());
    }
    if (watched == qGuiApp && event->type() == QEvent::ApplicationFontChange && m_followsFont) {
        setTextScale(textScaleOf(QGuiApplication::font()));
        m_followsFont = true;
    }
    return QObject::eventFilter(watched, event);
}

void Theme::fillColors()
{
    m_colors->insert(tokens::colors(m_appearance));
}

void Theme::fillFonts()
{
    // All at once: the map builds its properties in one go, not again for each new one.
    QVariantHash fonts;
    for (const QString& name : AssetCatalog::shared().textStyleNames()) {
        fonts.insert(name, tokens::font(name, m_textScale));
    }
    m_fonts->insert(fonts);
}

QColor Theme::color(const QString& name) const
{
    return tokens::color(name, m_appearance);
}

namespace {

QUrl imageUrl(const QString& name, const QColor& tint)
{
    QString path = QStringLiteral("image://brenlux/") + name;
    if (tint.isValid() && tint.alpha() > 0) {
        path += QStringLiteral("?tint=") + QString::number(tint.rgba(), 16).rightJustified(8, QLatin1Char('0'));
    }
    return QUrl(path);
}

} // namespace

QUrl Theme::icon(const QString& name, const QColor& tint) const
{
    return imageUrl(name, tint);
}

QUrl Theme::symbol(const QString& name, const QColor& tint) const
{
    return imageUrl(QStringLiteral("symbol:") + name, tint);
}

} // namespace brenlux
