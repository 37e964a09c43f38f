#pragma once

class QQuickItem;

namespace brenlux {

// The marker of the first-click controls: an item whose "widgetControl" property is true. A
// press layer over such an item (or over anything inside one) lets the click through to it.
bool isWidgetControl(const QQuickItem* item);

} // namespace brenlux
