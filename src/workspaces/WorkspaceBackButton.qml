import QtQuick
import Brenlux.Ui

// "Back" with a leftward chevron, in the footnote style.
PanelButtonBase {
    id: root

    text: qsTr("Back")
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    contentItem: Row {
        id: label
        spacing: 8

        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 5.518
            height: 9.518
            rotation: 180
            name: "icon/chevron-right"
            tint: Theme.colors["color/icon/secondary-3"]
        }
        Text {
            text: root.text
            font: Theme.fonts.footnote
            color: Theme.colors["color/text/secondary-3"]
        }
    }
}
