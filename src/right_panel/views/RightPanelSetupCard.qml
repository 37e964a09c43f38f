import QtQuick
import Brenlux.Ui

// A card in place of a widget that cannot show its data yet: its title, a message of at most
// two lines, and the button that sets it up (acting on the first click). Exactly 100 tall.
Item {
    id: root

    property var setup: ({})

    signal action()

    objectName: "setupCard"
    height: 100
    Accessible.role: Accessible.Grouping
    Accessible.name: (setup.title || "") + ", " + (setup.message || "")

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.colors["color/surface/raised-2"]
    }
    Column {
        x: 12
        y: 12
        width: root.width - 24
        spacing: 6
        Text {
            objectName: "setupTitle"
            width: parent.width
            text: root.setup.title || ""
            font: Theme.fonts.body
            color: Theme.colors["color/text/primary-2"]
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Text {
            objectName: "setupMessage"
            width: parent.width
            text: root.setup.message || ""
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
    SettingsPillButton {
        id: button
        objectName: "setupAction"
        x: 12
        y: root.height - 12 - height
        text: root.setup.actionTitle || ""
        fill: Theme.colors["color/surface/raised-3"]
        onClicked: root.action()

        FirstClickTarget {
            anchors.fill: parent
            onActivated: root.action()
        }
    }
}
