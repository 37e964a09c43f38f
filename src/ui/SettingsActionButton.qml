import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The small rounded button of settings page actions (the reset buttons).
T.AbstractButton {
    id: root

    font: Theme.fonts.caption2Medium
    leftPadding: 12
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 24
    focusPolicy: Qt.TabFocus
    opacity: Kit.pressedOpacity(pressed)

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.enabled ? Theme.colors["color/text/primary-2"] : Theme.colors["Labels/Secondary"]
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 5
        color: Theme.colors["color/surface/raised-3"]
    }
    KitFocusRing {
        target: root
        radius: 7
    }
}
