import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// What a pinnable row shows at its leading edge: the dot while its menu is open, and the pin
// that slides in and fills during a right drag.
Item {
    id: root

    property bool isMenuTarget: false
    // How far the indicator has slid in (0 … 1) and its fill height.
    property real slide: 0
    property real fillHeight: 0
    property bool leftward: false
    property bool onHoverPlate: false
    property string pinActionLabel

    width: 24
    height: 24

    Rectangle {
        objectName: "menuMark"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        radius: 3
        color: Theme.colors["color/accent/blue-5"]
        opacity: root.isMenuTarget ? 1 : 0
        Accessible.ignored: true
    }
    // Made only while a right drag has slid it in.
    Loader {
        anchors.verticalCenter: parent.verticalCenter
        x: (root.slide - 1) * 24
        active: root.slide > 0
        visible: !root.leftward
        opacity: root.isMenuTarget ? 0 : root.slide
        sourceComponent: PinDragIndicator {
            fillHeight: root.leftward ? 0 : root.fillHeight
            onHoverPlate: root.onHoverPlate
            Accessible.name: root.pinActionLabel
        }
    }
}
