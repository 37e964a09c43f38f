import QtQuick
import Brenlux.Ui

// "+N items" with a downward chevron, across the full width: shows the tabs left out.
PanelButtonBase {
    id: root

    property int hidden: 0

    signal expand()

    text: qsTr("+%1 items").arg(hidden)
    accessibilityLabel: qsTr("Show %1 more tabs").arg(hidden)
    implicitHeight: label.implicitHeight
    onClicked: expand()

    contentItem: Row {
        id: label
        spacing: 10
        Text {
            text: root.text
            font: Theme.fonts.callout
            color: Theme.colors["color/text/secondary-2"]
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 9.518
            height: 9.518
            KitIcon {
                anchors.centerIn: parent
                width: 5.518
                height: 9.518
                rotation: 90
                name: "icon/chevron-right"
                tint: Theme.colors["color/icon/secondary-5"]
            }
        }
    }
}
