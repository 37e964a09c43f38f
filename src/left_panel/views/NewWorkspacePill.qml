import QtQuick
import Brenlux.Ui

// The "New Workspace" pill: a plus and the words on a rounded control surface.
PanelButtonBase {
    id: root

    text: qsTr("New Workspace")
    padding: 10
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 20

    background: Rectangle {
        radius: 12
        color: Theme.colors["color/surface/control"]
    }
    contentItem: Row {
        id: label
        spacing: 8
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: "icon/plus"
            tint: Theme.colors["color/text/primary-2"]
        }
        Text {
            text: root.text
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/primary-2"]
        }
    }
}
