#pragma once

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QPoint;
class QQuickItem;

namespace brenlux {

// The right-click menus of the library's and the left panel's rows: a dark menu, whatever
// the desktop's appearance, built from a list of entries (an absent entry is a separator).
namespace ItemContextMenu {

struct Entry {
    QString title;
    bool isEnabled = true;
    // Run when the entry is chosen; an entry without one is disabled.
    std::function<void()> action;
    QIcon image;
};

std::unique_ptr<QMenu> makeMenu(const QList<std::optional<Entry>>& entries);

// Where a menu opened from an anchor item (a row's more button) pops up: its right edge at the
// anchor's right edge, 4 points below the anchor's bottom, in global coordinates.
QPoint pointBelow(const QQuickItem& anchor, int menuWidth);

} // namespace ItemContextMenu

} // namespace brenlux
