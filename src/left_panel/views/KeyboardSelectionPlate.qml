import QtQuick
import Brenlux.Ui

// The plate behind a row: reaches 8 points beyond the row at the sides and 6 above and below.
// The keyboard selection draws it with corner radius 6, the pointer's hover with 12.
Rectangle {
    property real cornerRadius: 6

    anchors.fill: parent
    anchors.leftMargin: -8
    anchors.rightMargin: -8
    anchors.topMargin: -6
    anchors.bottomMargin: -6
    radius: cornerRadius
    color: Theme.colors["color/surface/control"]
    border.width: 1
    border.color: Theme.colors["color/border/subtle-2"]
    Accessible.ignored: true
}
