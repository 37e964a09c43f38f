import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// Thin overlay scroll bar for a Flickable: it shows while the content moves or the pointer
// is on it, hides when idle, and there is never a horizontal one. Place it beside the
// Flickable (or inside a parent that holds both) and set `flickable`.
T.ScrollBar {
    id: root

    property Flickable flickable

    orientation: Qt.Vertical
    policy: T.ScrollBar.AsNeeded
    minimumSize: 0.1
    padding: 2
    width: 10
    x: flickable ? flickable.x + flickable.width - width : 0
    y: flickable ? flickable.y : 0
    height: flickable ? flickable.height : 0
    size: flickable ? flickable.visibleArea.heightRatio : 1
    position: flickable ? flickable.visibleArea.yPosition : 0
    active: hovered || pressed || (flickable !== null && flickable.moving)
    hoverEnabled: true
    onPositionChanged: if (flickable && (pressed || hovered)) flickable.contentY = position * flickable.contentHeight

    contentItem: Rectangle {
        implicitWidth: 6
        radius: 3
        color: Theme.colors["color/surface/muted-4"]
        opacity: root.active && root.size < 1 ? 0.75 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
