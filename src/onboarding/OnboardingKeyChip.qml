import QtQuick
import Brenlux.Ui

// The keys of a shortcut as a small chip: "Ctrl + Alt + J".
Rectangle {
    id: root

    property var keys: []

    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 4
    radius: 6
    color: Theme.colors["color/surface/control"]

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            model: root.keys
            Row {
                spacing: 4
                Text {
                    visible: index > 0
                    text: "+"
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/primary-2"]
                }
                Text {
                    text: modelData
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/primary-2"]
                }
            }
        }
    }
}
