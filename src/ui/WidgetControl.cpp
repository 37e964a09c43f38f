#include "ui/WidgetControl.h"

#include <QQuickItem>

namespace brenlux {

bool isWidgetControl(const QQuickItem* item)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->property("widgetControl").toBool()) {
            return true;
        }
    }
    return false;
}

} // namespace brenlux
