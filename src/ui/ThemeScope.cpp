#include "ui/ThemeScope.h"

#include "ui/Theme.h"
#include "ui/WindowAppearance.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace brenlux {

namespace {

// The item an object belongs to: itself, or its nearest ancestor that is one (a path of a
// shape, a gradient, a timer...).
QQuickItem* owningItem(QObject* object)
{
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(o)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

ThemeScopeAttached::ThemeScopeAttached(QObject* owner)
    : QObject(owner)
{
    Theme& theme = Theme::instance();
    connect(&theme, &Theme::appearanceChanged, this, &ThemeScopeAttached::refresh);
    connect(&theme, &Theme::textScaleChanged, this, &ThemeScopeAttached::textScaleChanged);
    if (auto* window = qobject_cast<QQuickWindow*>(owner)) {
        follow(window);
    } else if (QQuickItem* item = owningItem(owner)) {
        connect(item, &QQuickItem::windowChanged, this, &ThemeScopeAttached::follow);
        follow(item->window());
    } else {
        follow(nullptr);
    }
}

void ThemeScopeAttached::follow(QQuickWindow* window)
{
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = WindowAppearance::of(window);
    if (m_window) {
        connect(m_window, &WindowAppearance::changed, this, &ThemeScopeAttached::refresh);
    }
    refresh();
}

void ThemeScopeAttached::refresh()
{
    const Appearance appearance = m_window ? m_window->appearance() : Theme::instance().appearance();
    if (appearance != m_appearance) {
        m_appearance = appearance;
        emit appearanceChanged();
    }
}

QQmlPropertyMap* ThemeScopeAttached::colors() const
{
    return WindowAppearance::colorsIn(m_appearance);
}

qreal ThemeScopeAttached::textScale() const
{
    return Theme::instance().textScale();
}

QQmlPropertyMap* ThemeScopeAttached::fonts() const
{
    return Theme::instance().fonts();
}

QStringList ThemeScopeAttached::colorNames() const
{
    return AssetCatalog::shared().colorNames();
}

QStringList ThemeScopeAttached::iconNames() const
{
    return AssetCatalog::shared().iconNames();
}

QStringList ThemeScopeAttached::symbolNames() const
{
    return AssetCatalog::shared().symbolNames();
}

QStringList ThemeScopeAttached::textStyleNames() const
{
    return AssetCatalog::shared().textStyleNames();
}

QUrl ThemeScopeAttached::icon(const QString& name, const QColor& tint) const
{
    return Theme::instance().icon(name, tint);
}

QUrl ThemeScopeAttached::symbol(const QString& name, const QColor& tint) const
{
    return Theme::instance().symbol(name, tint);
}

} // namespace brenlux
