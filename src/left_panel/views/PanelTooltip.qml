import QtQuick
import Brenlux.Ui

// A small one-line name label, 19 points high, drawn by the panel itself (not a window).
Rectangle {
    id: root

    property alias text: label.text

    implicitWidth: label.implicitWidth + 12
    width: implicitWidth
    height: 19
    radius: 5
    color: Theme.colors["color/surface/control"]
    border.width: 1
    border.color: Theme.colors["color/border/subtle-6"]
    Accessible.ignored: true

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        font: Theme.fonts.caption
        color: Theme.colors["color/text/primary-2"]
        maximumLineCount: 1
    }
}
