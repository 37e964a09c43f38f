import QtQuick
import Brenlux.Ui

// A pill-shaped label (the face of a button that draws no pressed look).
Rectangle {
    id: root

    property string title

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Theme.colors["color/surface/raised-3"]
    border.width: 1
    border.color: Theme.colors["color/border/subtle-6"]

    Text {
        id: label
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/text/primary-2"]
    }
}
