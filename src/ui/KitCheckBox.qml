import QtQuick
import QtQuick.Shapes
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
    contentItem: Item {
        Shape {
            objectName: "checkBoxTick"
            anchors.fill: parent
            visible: root.isChecked
            ShapePath {
                strokeColor: "white"
                strokeWidth: 1.75
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: root.width * 0.26
                startY: root.height * 0.52
                PathLine { x: root.width * 0.43; y: root.height * 0.69 }
                PathLine { x: root.width * 0.75; y: root.height * 0.32 }
            }
        }
    }
    KitFocusRing {
        target: root
        radius: 6
    }
}
