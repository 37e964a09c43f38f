#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QWindow>

#include <string>
#include <vector>

namespace brenlux::test {

// What an assistive technology is given for a window that breaks the rules of the kit: an
// element of an item that is not shown (hidden, or under a hidden item), or an element other
// than a plain container without a name. Every element below the window is read, drawn or not,
// as a screen reader walking the tree would.
inline std::vector<std::string> accessibilityFaults(QWindow* window)
{
    // As with a screen reader on: the controls and texts then make their elements.
    QAccessible::setActive(true);
    std::vector<std::string> faults;
    const auto describe = [](QAccessibleInterface* element) {
        const QObject* object = element->object();
        const QString name = object != nullptr && !object->objectName().isEmpty()
                                 ? object->objectName()
                                 : QString::fromLatin1(object != nullptr ? object->metaObject()->className() : "?");
        return name.toStdString() + " (role " + std::to_string(int(element->role())) + ")";
    };
    const auto walk = [&](auto&& self, QAccessibleInterface* element) -> void {
        if (element == nullptr) {
            return;
        }
        if (auto* item = qobject_cast<QQuickItem*>(element->object())) {
            if (!item->isVisible()) {
                faults.push_back("hidden but exposed: " + describe(element));
            }
            const QAccessible::Role role = element->role();
            const bool container = role == QAccessible::Grouping || role == QAccessible::Pane
                                   || role == QAccessible::Client;
            if (!container && element->text(QAccessible::Name).isEmpty()) {
                faults.push_back("no name: " + describe(element));
            }
        }
        for (int i = 0; i < element->childCount(); ++i) {
            self(self, element->child(i));
        }
    };
    walk(walk, QAccessible::queryAccessibleInterface(window));
    return faults;
}

// The names of every element below the window, drawn or not, in tree order.
inline std::vector<std::string> accessibleNames(QWindow* window)
{
    QAccessible::setActive(true);
    std::vector<std::string> names;
    const auto walk = [&](auto&& self, QAccessibleInterface* element) -> void {
        if (element == nullptr) {
            return;
        }
        if (qobject_cast<QQuickItem*>(element->object()) != nullptr) {
            const QString name = element->text(QAccessible::Name);
            if (!name.isEmpty()) {
                names.push_back(name.toStdString());
            }
        }
        for (int i = 0; i < element->childCount(); ++i) {
            self(self, element->child(i));
        }
    };
    walk(walk, QAccessible::queryAccessibleInterface(window));
    return names;
}

} // namespace brenlux::test
