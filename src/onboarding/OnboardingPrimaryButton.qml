import QtQuick
import Brenlux.Ui

// The onboarding's main action: a blue capsule with the title.
StaticRowButton {
    id: root

    property bool small: false

    padding: 8
    font: small ? Theme.fonts.caption : Theme.fonts.subheadline
    Accessible.name: text
    opacity: enabled ? 1 : 0.5

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: Theme.colors["color/text/primary-2"]
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.colors["Accents/Blue"]
        border.width: 1
        border.color: Theme.colors["color/accent/blue-2"]
    }
    KitFocusRing {
        objectName: "focusRing"
        target: root
        radius: height / 2 + 3
    }
}
