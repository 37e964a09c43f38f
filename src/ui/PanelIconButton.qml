import QtQuick
import Brenlux.Ui

// A round panel button holding one icon: the image framed to 16 by 16 points and 9 points of
// padding, a 34-point circle in all.
PanelButtonBase {
    id: root

    property string iconName
    property real iconRotation: 0

    implicitWidth: 34
    implicitHeight: 34
    padding: 9

    contentItem: Item {
        implicitWidth: 16
        implicitHeight: 16
        KitIcon {
            anchors.centerIn: parent
            width: 16
            height: 16
            name: root.iconName
            tint: Theme.colors["color/icon/primary-2"]
            rotation: root.iconRotation
        }
    }
    background: Rectangle {
        radius: width / 2
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: Theme.colors["color/border/control"]
    }
}
