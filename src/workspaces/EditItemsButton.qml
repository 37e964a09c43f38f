import QtQuick
import Brenlux.Ui

// "Edit Items": a pencil and the words on an outlined capsule.
PanelButtonBase {
    id: root

    text: qsTr("Edit Items")
    padding: 9
    implicitWidth: label.implicitWidth + 18
    implicitHeight: 14 + 18
    opacity: Kit.pressedOpacity(pressed)

    background: Rectangle {
        radius: height / 2
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
    contentItem: Row {
        id: label
        spacing: 8
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            name: "icon/edit-items-pencil"
            tint: Theme.colors["color/text/primary-2"]
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            height: 14
            verticalAlignment: Text.AlignVCenter
            text: root.text
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/primary-2"]
        }
    }
}
