import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The kit's check box: a 14-point rounded square, filled blue with a white tick when checked.
// It shows `isChecked` and reports a click by `toggledTo(!isChecked)`; it never writes its input.
T.AbstractButton {
    id: root

    property bool isChecked: false
    // What assistive technologies name it (the label is not drawn).
    property string label

    signal toggledTo(bool on)

    // Checkable so that it is a check box to assistive technology; a click's own flip is undone
    // at once: `checked` always shows `isChecked`.
    checkable: true
    checked: isChecked
    implicitWidth: 14
    implicitHeight: 14
    focusPolicy: Qt.TabFocus
    opacity: Kit.panelControlOpacity(enabled, pressed)
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.onPressAction: if (root.enabled && root.visible) root.toggledTo(!root.isChecked)
    Accessible.onToggleAction: if (root.enabled && root.visible) root.toggledTo(!root.isChecked)
    Keys.onSpacePressed: event => { root.toggledTo(!root.isChecked); event.accepted = true }

    onClicked: {
        checked = Qt.binding(() => root.isChecked)
        toggledTo(!isChecked)
    }

    background: Rectangle {
        objectName: "checkBoxSquare"
        radius: 4
        color: root.isChecked ? Theme.colors["Accents/Blue"] : Theme.colors["color/surface/control"]
        border.width: 1
        border.color: root.isChecked ? Theme.colors["color/accent/blue-2"] : Theme.colors["color/border/subtle-6"]
    }
    // The tick: two strokes from the corner of the check, drawn as rounded bars.
    contentItem: Item {
        objectName: "checkBoxTick"
        visible: root.isChecked

        Repeater {
            model: [
                {x: 0.43, y: 0.69, dx: -0.17, dy: -0.17},
                {x: 0.43, y: 0.69, dx: 0.32, dy: -0.37}
            ]
            Rectangle {
                required property var modelData
                readonly property real length: Math.hypot(modelData.dx, modelData.dy) * root.width
                x: modelData.x * root.width
                y: modelData.y * root.height - height / 2
                width: length + height / 2
                height: 1.75
                radius: height / 2
                color: "white"
                transformOrigin: Item.Left
                rotation: Math.atan2(modelData.dy, modelData.dx) * 180 / Math.PI
                antialiasing: true
            }
        }
    }
    KitFocusRing {
        target: root
        radius: 6
    }
}
