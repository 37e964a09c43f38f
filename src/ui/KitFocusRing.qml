import QtQuick
import Brenlux.Ui

// The ring around a control that has keyboard focus (never after a click).
Rectangle {
    property Item target
    anchors.fill: target
    anchors.margins: -3
    color: "transparent"
    border.width: 2
    border.color: Theme.colors["color/effect/focus-ring"]
    radius: 8
    visible: target !== null && target.visualFocus === true
    Accessible.ignored: true
}
