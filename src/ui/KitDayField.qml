import QtQuick
import Brenlux.Ui

// A field-style day editor: the day in the locale's short form between two arrows. `day` is
// bound by the caller, who stores what `edited` reports. The arrows, or the Up and Down keys,
// step it by one day.
FocusScope {
    id: root

    property string label
    property date day: new Date()

    signal edited(date day)

    function step(direction) {
        const next = new Date(root.day.getFullYear(), root.day.getMonth(), root.day.getDate() + direction)
        root.edited(next)
    }

    implicitWidth: 112
    implicitHeight: 22
    activeFocusOnTab: true
    opacity: enabled ? 1 : 0.45

    Accessible.role: Accessible.SpinBox
    Accessible.name: label
    Accessible.description: dayText.text

    Keys.onUpPressed: step(1)
    Keys.onDownPressed: step(-1)

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: root.activeFocus ? Theme.colors["color/accent/blue-4"] : Theme.colors["color/border/subtle-6"]
    }

    Text {
        text: "\u2039"
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary"]
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: root.step(-1)
        }
    }
    Text {
        id: dayText
        anchors.centerIn: parent
        text: Kit.localeRevision >= 0 ? root.day.toLocaleDateString(Qt.locale(), Locale.ShortFormat) : ""
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/text/primary-2"]
    }
    Text {
        text: "\u203a"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary"]
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: root.step(1)
        }
    }
}
