#include "ui/KitValueAccessible.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>

#include <mutex>

namespace brenlux::ui {

namespace {

// Qt asks the factories once per class of the object's class chain, most derived first; the
// property is looked up (through the whole chain) only at the first of them.
QAccessibleInterface* makeKitAccessible(const QString& className, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || className != QLatin1String(item->metaObject()->className())
        || item->metaObject()->indexOfProperty(KitValueAccessible::valueProperty) < 0) {
        return nullptr;
    }
    return new KitValueAccessible(item);
}

} // namespace

KitValueAccessible::KitValueAccessible(QQuickItem* item)
    : QAccessibleObject(item)
{
}

QVariant KitValueAccessible::attached(const char* name) const
{
    QQmlContext* context = qmlContext(item());
    if (!context) {
        return {};
    }
    return QQmlProperty(item(), QStringLiteral("Accessible.") + QLatin1String(name), context).read();
}

QWindow* KitValueAccessible::window() const
{
    return item()->window();
}

QAccessibleInterface* KitValueAccessible::parent() const
{
    // The nearest enclosing item that has an element of its own, else the window.
    QQuickWindow* window = item()->window();
    for (QQuickItem* up = item()->parentItem(); up; up = up->parentItem()) {
        if (window && up == window->contentItem()) {
            return QAccessible::queryAccessibleInterface(window);
        }
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(up)) {
            return iface;
        }
    }
    return nullptr;
}

QAccessibleInterface* KitValueAccessible::child(int) const
{
    return nullptr;
}

int KitValueAccessible::childCount() const
{
    return 0;
}

int KitValueAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* KitValueAccessible::childAt(int, int) const
{
    return nullptr;
}

QString KitValueAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return attached("name").toString();
    case QAccessible::Description:
        return attached("description").toString();
    case QAccessible::Value:
        return item()->property(valueProperty).toString();
    default:
        return {};
    }
}

QAccessible::Role KitValueAccessible::role() const
{
    bool ok = false;
    const int role = attached("role").toInt(&ok);
    return ok && role != QAccessible::NoRole ? QAccessible::Role(role) : QAccessible::Client;
}

QAccessible::State KitValueAccessible::state() const
{
    QAccessible::State state;
    const QWindow* window = item()->window();
    if (!window || !window->isVisible() || !item()->isVisible() || qFuzzyIsNull(item()->opacity())) {
        state.invisible = true;
    }
    if (item()->activeFocusOnTab()) {
        state.focusable = true;
    }
    if (item()->hasActiveFocus()) {
        state.focused = true;
    }
    if (!item()->isEnabled()) {
        state.focusable = false;
        state.disabled = true;
    }
    state.selectable = attached("selectable").toBool();
    state.selected = attached("selected").toBool();
    return state;
}

QRect KitValueAccessible::rect() const
{
    const QQuickWindow* window = item()->window();
    if (!window || !item()->isVisible()) {
        return {};
    }
    const QPointF topLeft = item()->mapToScene(QPointF(0, 0));
    return QRect(window->mapToGlobal(topLeft.toPoint()), QSize(int(item()->width()), int(item()->height())));
}

void* KitValueAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return QAccessibleObject::interface_cast(type);
}

QStringList KitValueAccessible::actionNames() const
{
    if (role() == QAccessible::Button && item()->isEnabled()) {
        return {pressAction()};
    }
    return {};
}

void KitValueAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() && actionNames().contains(actionName)) {
        QMetaObject::invokeMethod(item(), "clicked");
    }
}

QStringList KitValueAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}

void installKitAccessibility()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&makeKitAccessible); });
}

} // namespace brenlux::ui
