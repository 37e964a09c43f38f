import QtQuick
import Brenlux.Ui

// A field-style hour:minute editor. `minutes` (minute of the day) is bound by the caller, who
// stores what `edited` reports. Click or Tab selects the hour or the minute; the arrow keys
// step it (wrapping), digits type it.
FocusScope {
    id: root

    property string label
    property int minutes: 0

    signal edited(int minutes)

    // 0: hour, 1: minute.
    property int segment: 0
    property string typed: ""

    readonly property int hour: Math.floor(minutes / 60)
    readonly property int minute: minutes % 60

    function write(hour, minute) {
        root.edited(((hour + 24) % 24) * 60 + ((minute + 60) % 60))
    }
    function step(direction) {
        root.typed = ""
        if (segment === 0)
            write(hour + direction, minute)
        else
            write(hour, minute + direction)
    }
    function typeDigit(digit) {
        const text = root.typed + digit
        const value = parseInt(text)
        const limit = segment === 0 ? 23 : 59
        if (value > limit) {
            root.typed = digit
        } else {
            root.typed = text
        }
        const shown = parseInt(root.typed)
        if (segment === 0)
            write(shown, minute)
        else
            write(hour, shown)
        if (root.typed.length === 2 && segment === 0) {
            segment = 1
            root.typed = ""
        }
    }
    function pad(value) {
        return value < 10 ? "0" + value : "" + value
    }

    implicitWidth: 52
    implicitHeight: 22
    activeFocusOnTab: true
    opacity: enabled ? 1 : 0.45
    onActiveFocusChanged: typed = ""

    Accessible.role: Accessible.SpinBox
    Accessible.name: label
    Accessible.description: pad(hour) + ":" + pad(minute)

    Keys.onUpPressed: step(1)
    Keys.onDownPressed: step(-1)
    Keys.onLeftPressed: { segment = 0; typed = "" }
    Keys.onRightPressed: { segment = 1; typed = "" }
    Keys.onPressed: (event) => {
        if (event.text.length === 1 && event.text >= "0" && event.text <= "9") {
            typeDigit(event.text)
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: root.activeFocus ? Theme.colors["color/accent/blue-4"] : Theme.colors["color/border/subtle-6"]
    }

    Row {
        anchors.centerIn: parent
        Repeater {
            model: 3
            Text {
                required property int index
                text: index === 0 ? root.pad(root.hour) : index === 1 ? ":" : root.pad(root.minute)
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/primary-2"]
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    anchors.margins: -1
                    radius: 3
                    visible: root.activeFocus && parent.index !== 1 && (parent.index === 0) === (root.segment === 0)
                    color: Theme.colors["color/accent/blue-3"]
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.index !== 1
                    onClicked: {
                        root.segment = parent.index === 0 ? 0 : 1
                        root.typed = ""
                        root.forceActiveFocus()
                    }
                }
            }
        }
    }
}
