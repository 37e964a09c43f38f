import QtQuick
import Brenlux.Ui
import Brenlux.Panels

// A small indeterminate progress ring (still under reduce motion).
Item {
    id: root
    implicitWidth: 12
    implicitHeight: 12
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.colors["color/surface/raised-3"]
    }
    Rectangle {
        width: 4
        height: 4
        radius: 2
        x: parent.width / 2 - 2
        color: Theme.colors["color/text/secondary"]
        transform: Rotation {
            origin.x: 2
            origin.y: root.height / 2
            RotationAnimation on angle {
                running: root.visible && !ReduceMotion.isOn
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
            }
        }
    }
}
