import QtQuick
import Brenlux.Ui

// The "Coming soon" capsule beside features that are announced but not there yet.
Rectangle {
    implicitWidth: badgeText.implicitWidth + 16
    implicitHeight: 18
    radius: height / 2
    color: Theme.colors["color/surface/raised-3"]
    Accessible.role: Accessible.StaticText
    Accessible.name: badgeText.text

    Text {
        id: badgeText
        anchors.centerIn: parent
        text: qsTr("Coming soon")
        font: Theme.fonts.caption2Medium
        color: Theme.colors["Labels/Secondary"]
        Accessible.ignored: true
    }
}
