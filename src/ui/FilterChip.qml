import QtQuick
import Brenlux.Ui

// A capsule showing one filter, selected or not. It has no action of its own: wrap it in a
// button or give it a tap handler.
Rectangle {
    id: root

    property string title
    property bool isSelected: false

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 30
    radius: height / 2
    color: isSelected ? Theme.colors["color/surface/light-3"] : Theme.colors["color/surface/raised-3"]

    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Accessible.selectable: isSelected
    Accessible.selected: isSelected

    Text {
        id: label
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.subheadline
        color: root.isSelected ? Theme.colors["color/text/inverse"] : Theme.colors["color/text/primary-2"]
    }
}
