#include "ui/ContextClickCatcher.h"

#include <QMouseEvent>
#include <QtQml/qqml.h>

#include <mutex>

namespace brenlux {

ContextClickCatcher::ContextClickCatcher(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void ContextClickCatcher::setIsEnabled(bool enabled)
{
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    Q_EMIT isEnabledChanged();
}

bool ContextClickCatcher::isContextClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return button == Qt::RightButton || (button == Qt::LeftButton && modifiers.testFlag(Qt::ControlModifier));
}

void ContextClickCatcher::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled || !isContextClick(event->button(), event->modifiers())) {
        // Ignored: the press goes on to the item below.
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT contextClicked(event->position());
}

MenuAnchor::MenuAnchor(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void registerItemMenuQmlTypes()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        constexpr auto uri = "Brenlux.LibraryMenus";
        qmlRegisterType<ContextClickCatcher>(uri, 1, 0, "ContextClickCatcher");
        qmlRegisterType<MenuAnchor>(uri, 1, 0, "MenuAnchor");
    });
}

} // namespace brenlux
