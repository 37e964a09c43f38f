import QtQuick
import Brenlux.Ui

// The ring around a control that has keyboard focus (never after a click). The drawn ring is
// made only while it shows: a hidden rounded outline would still be prepared for drawing.
Item {
    id: root

    property Item target
    property real radius: 8

    anchors.fill: target
    anchors.margins: -3
    visible: target !== null && target.visualFocus === true

    Loader {
        anchors.fill: parent
        active: root.visible
        sourceComponent: Rectangle {
            color: "transparent"
            border.width: 2
            border.color: Theme.colors["color/effect/focus-ring"]
            radius: root.radius
        }
    }
}
