#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>

namespace brenlux::ui {

// The accessibility element of a kit item that declares `property string accessibleValue`:
// Qt Quick's own element gives a value only to text fields and range controls, so this one
// reads role, name, description and state from the item's Accessible properties as Qt Quick
// does, gives `accessibleValue` as the value, and turns a press of an enabled button into
// its `clicked` signal. It has no children.
class KitValueAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    static constexpr const char* valueProperty = "accessibleValue";

    explicit KitValueAccessible(QQuickItem* item);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    QVariant attached(const char* name) const;
};

// Lets the kit's items with an `accessibleValue` give it to assistive technologies; once per
// process, before the first such item is asked for its accessibility element.
void installKitAccessibility();

} // namespace brenlux::ui
