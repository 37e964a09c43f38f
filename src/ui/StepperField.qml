import QtQuick
import Brenlux.Ui

// A small number box with a stepper and a unit, for whole numbers within a range. `value` is
// a number or undefined (empty), bound by the caller, who stores what `edited` reports;
// every value it reports stays inside the range.
Row {
    id: root

    property string label
    property var value
    property int from: 0
    property int to: 100
    property int step: 1
    property string unit
    property int minimumDigits: 1

    signal edited(var value)

    // The value as the field shows it, in the current locale.
    function shownText() {
        return Kit.localeRevision >= 0 ? Kit.formatNumber(root.value, root.minimumDigits) : ""
    }

    function write(newValue) {
        root.edited(newValue)
    }

    // One step up (1) or down (-1), from the lower bound when empty.
    function stepBy(direction) {
        root.write(Kit.stepValue(root.value, root.from, root.to, root.step, direction))
    }

    spacing: 4
    opacity: enabled ? 1 : 0.45

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 46
        height: 22
        radius: 5
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: input.activeFocus ? Theme.colors["color/effect/focus-ring"] : Theme.colors["color/border/control"]

        TextInput {
            id: input
            objectName: "stepperInput"
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: TextInput.AlignRight
            font: Theme.fonts.callout
            color: Theme.colors["color/text/primary-2"]
            selectByMouse: true
            activeFocusOnTab: true
            clip: true
            text: root.shownText()
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            function commit() {
                const parsed = Kit.parseNumberEntry(text, root.from, root.to)
                root.write(parsed)
                text = Qt.binding(root.shownText)
            }
            onEditingFinished: commit()
            Keys.onUpPressed: root.stepBy(1)
            Keys.onDownPressed: root.stepBy(-1)
        }
    }

    Column {
        objectName: "stepper"
        // What the accessibility interface reads as the stepper's value and bounds.
        readonly property var value: root.value
        readonly property int minimumValue: root.from
        readonly property int maximumValue: root.to
        readonly property int stepSize: root.step

        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.SpinBox
        Accessible.name: root.label
        Accessible.onIncreaseAction: root.stepBy(1)
        Accessible.onDecreaseAction: root.stepBy(-1)

        Repeater {
            model: [1, -1]
            delegate: Rectangle {
                required property int modelData
                objectName: modelData > 0 ? "stepperUp" : "stepperDown"
                width: 14
                height: 11
                radius: 3
                color: stepArea.pressed ? Theme.colors["color/surface/raised-4"] : Theme.colors["color/surface/raised-3"]
                KitIcon {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    name: modelData > 0 ? "symbol:chevron.up" : "symbol:chevron.down"
                    tint: Theme.colors["Labels/Secondary"]
                }
                MouseArea {
                    id: stepArea
                    anchors.fill: parent
                    onClicked: root.stepBy(modelData)
                }
            }
        }
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.unit
        textFormat: Text.PlainText
        font: Theme.fonts.subheadline
        color: Theme.colors["Labels/Secondary"]
    }
}
