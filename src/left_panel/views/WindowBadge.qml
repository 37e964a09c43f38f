import QtQuick
import Brenlux.Ui

// A window's number on a rounded square, coloured red, cyan, green and violet in turn.
Rectangle {
    property int number: 1
    property string text: number

    readonly property var palette: ["color/accent/red-5", "color/accent/cyan", "color/accent/green-3", "color/accent/violet"]

    width: 24
    height: 24
    radius: 6
    color: Theme.colors[palette[(Math.max(1, number) - 1) % 4]]
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: parent.text
        font: Theme.fonts.subheadlineSemibold
        color: Theme.colors["color/text/inverse"]
    }
}
