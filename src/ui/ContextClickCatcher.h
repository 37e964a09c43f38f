#pragma once

#include <QPointF>
#include <QQuickItem>

namespace brenlux {

// Laid over a row: takes a right click or a Ctrl left click and reports it; every other press,
// and every press while it is off, goes on to the row underneath. Hover, wheel and drags are
// never taken.
class ContextClickCatcher : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)

public:
    explicit ContextClickCatcher(QQuickItem* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setIsEnabled(bool enabled);

    // Whether a press with these buttons and modifiers opens the context menu.
    static bool isContextClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void isEnabledChanged();
    // The press in this item's coordinates.
    void contextClicked(QPointF position);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_enabled = false;
};

// An empty item a row places behind its more button, for menus popped up below it
// (`ItemContextMenu::pointBelow`).
class MenuAnchor : public QQuickItem {
    Q_OBJECT
public:
    explicit MenuAnchor(QQuickItem* parent = nullptr);
};

// Makes ContextClickCatcher and MenuAnchor importable as "Brenlux.LibraryMenus".
void registerItemMenuQmlTypes();

} // namespace brenlux
