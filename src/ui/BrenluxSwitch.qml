import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.Panels

// The app's switch: a 36 by 16 track in `tint` when on, with a white knob that glides with a
// spring (or jumps, with reduce motion on).
T.AbstractButton {
    id: root

    property color tint: Theme.colors["Accents/Blue"]
    // The app's reduce-motion value of the window (the system setting outside the app windows).
    property bool reduceMotion: ReduceMotion.isOn

    checkable: true
    implicitWidth: 36
    implicitHeight: 16
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked

    background: Rectangle {
        objectName: "switchTrack"
        radius: height / 2
        color: root.checked ? root.tint : Theme.colors["color/effect/switch-off"]
        Behavior on color {
            enabled: !root.reduceMotion
            ColorAnimation { duration: 220; easing.type: Easing.OutCubic }
        }
    }
    contentItem: Item {
        Rectangle {
            objectName: "switchKnob"
            width: 20
            height: 12
            radius: 6
            anchors.verticalCenter: parent.verticalCenter
            x: (parent.width - width) / 2 + (root.checked ? 6 : -6)
            color: Theme.colors["color/effect/switch-knob"]
            Behavior on x {
                enabled: !root.reduceMotion
                SpringAnimation { spring: 6; damping: 0.5; epsilon: 0.05 }
            }
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.topMargin: 0.5
                anchors.bottomMargin: -0.5
                radius: parent.radius
                color: Theme.colors["color/effect/shadow"]
            }
        }
    }
    KitFocusRing {
        target: root
        radius: height / 2 + 3
    }
}
