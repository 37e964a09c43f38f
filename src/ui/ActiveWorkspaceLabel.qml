import QtQuick
import Brenlux.Ui

// The "Active" badge: a 4-point dot and the word, at its ideal size, not read out (the card's
// value says it).
Row {
    id: root

    property font font: Theme.fonts.callout
    property color dotColor: Theme.colors["color/text/secondary-3"]

    spacing: 4
    Accessible.ignored: true

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 4
        radius: 2
        color: root.dotColor
    }
    Text {
        text: qsTr("Active")
        font: root.font
        color: Theme.colors["color/status/success-2"]
    }
}
