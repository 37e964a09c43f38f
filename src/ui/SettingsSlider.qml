import QtQuick
import Brenlux.Ui

// A compact slider for a fraction from 0 to 1 with a caption at each end: pointer, left and
// right arrow keys (by 0.1) and the accessibility adjust actions. A click sets the value too.
// It takes the keyboard focus only from the keyboard. `value` is the caller's: every change
// is reported through `edited` for the caller to store.
Item {
    id: root

    property string label
    property real value: 0
    property string minimumLabel
    property string maximumLabel
    property FocusState focusState: FocusState {}

    signal edited(real value)

    readonly property real shown: Kit.clampFraction(value)

    function write(newValue) {
        if (!enabled)
            return
        root.edited(newValue)
    }

    implicitWidth: 90
    implicitHeight: 22
    opacity: enabled ? 1 : 0.5

    Accessible.role: Accessible.Slider
    Accessible.name: label
    Accessible.description: Kit.localeRevision >= 0 ? Kit.sliderPercentText(value) : ""
    Accessible.onIncreaseAction: write(Kit.sliderStepped(value, 0.1))
    Accessible.onDecreaseAction: write(Kit.sliderStepped(value, -0.1))

    KeyboardOnlyFocus {
        id: keyboardFocus
        target: root
        enabled: root.enabled
        focus: root.focusState
        value: true
    }
    Keys.onLeftPressed: write(Kit.sliderStepped(value, -0.1))
    Keys.onRightPressed: write(Kit.sliderStepped(value, 0.1))

    Item {
        id: bar
        width: 90
        height: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 3
            radius: 1.5
            color: Theme.colors["color/surface/raised-3"]
        }
        Rectangle {
            objectName: "sliderThumb"
            x: root.shown * 80
            width: 10
            height: 10
            radius: 5
            color: Theme.colors["color/surface/light"]
        }
    }
    Item {
        y: 9
        width: 90
        height: 13
        Text {
            text: root.minimumLabel
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
        }
        Text {
            anchors.right: parent.right
            text: root.maximumLabel
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 6
        color: "transparent"
        border.width: 2
        border.color: Theme.colors["color/effect/focus-ring"]
        visible: keyboardFocus.keyboardFocus
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: function (mouse) { root.write(Kit.sliderValueAt(mouse.x)) }
        onPositionChanged: function (mouse) { if (pressed) root.write(Kit.sliderValueAt(mouse.x)) }
    }
}
