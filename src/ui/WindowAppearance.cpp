#include "ui/WindowAppearance.h"

#include "ui/DesignTokens.h"
#include "panels/ForcedAppearance.h"
#include "ui/Theme.h"

#include <QDynamicPropertyChangeEvent>
#include <QJSEngine>
#include <QWindow>

namespace brenlux {

WindowAppearance::WindowAppearance(QWindow* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &WindowAppearance::refresh);
    m_forcedDark = brenlux::isForcedDark(*window);
    m_appearance = m_forcedDark ? Appearance::dark : Theme::instance().appearance();
}

WindowAppearance* WindowAppearance::of(QWindow* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    if (auto* existing = window->findChild<WindowAppearance*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new WindowAppearance(window);
}

QQmlPropertyMap* WindowAppearance::colorsIn(Appearance appearance)
{
    // Made once per appearance and kept for the life of the process, like the tokens.
    static QQmlPropertyMap* maps[2] = {nullptr, nullptr};
    QQmlPropertyMap*& map = maps[appearance == Appearance::dark ? 1 : 0];
    if (map == nullptr) {
        map = new QQmlPropertyMap();
        QJSEngine::setObjectOwnership(map, QJSEngine::CppOwnership);
        map->insert(tokens::colors(appearance));
        map->freeze();
    }
    return map;
}

QColor WindowAppearance::color(const QString& name) const
{
    return tokens::color(name, m_appearance);
}

void WindowAppearance::refresh()
{
    if (!m_window) {
        return;
    }
    const bool forced = brenlux::isForcedDark(*m_window);
    const Appearance appearance = forced ? Appearance::dark : Theme::instance().appearance();
    if (forced == m_forcedDark && appearance == m_appearance) {
        return;
    }
    m_forcedDark = forced;
    m_appearance = appearance;
    emit changed();
}

bool WindowAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kWindowAppearanceProperty) {
        refresh();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brenlux
