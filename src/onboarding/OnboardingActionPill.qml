import QtQuick
import Brenlux.Ui

// A small pill button on the control fill.
StaticRowButton {
    id: root

    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    font: Theme.fonts.subheadline
    Accessible.name: text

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
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: Theme.colors["color/border/control"]
    }
    KitFocusRing {
        objectName: "focusRing"
        target: root
        radius: height / 2 + 3
    }
}
