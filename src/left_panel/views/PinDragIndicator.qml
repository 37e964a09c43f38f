import QtQuick
import Brenlux.Ui

// The pin that slides in at a row's leading edge during a right drag and fills from the bottom
// as the drag nears its threshold.
Item {
    id: root

    // Height of the filled part: 3 points just above empty, 21 when full, 0 when empty.
    property real fillHeight: 0
    property bool onHoverPlate: false
    // On a hover plate in the strong icon colour, as the pin control.
    readonly property color tint: Theme.colors[onHoverPlate ? "color/icon/primary-2" : "color/icon/secondary-2"]

    objectName: "pinDragIndicator"
    width: 24
    height: 24

    Item {
        objectName: "indicatorFill"
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.fillHeight
        clip: true

        KitIcon {
            anchors.bottom: parent.bottom
            width: 24
            height: 24
            name: "icon/pin-filled"
            tint: root.tint
        }
    }
    KitIcon {
        anchors.fill: parent
        name: "icon/pin-regular"
        tint: root.tint
    }
}
