import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// A capsule button in the caller's fill, border and text colours; disabled it turns to the
// neutral colours.
T.AbstractButton {
    id: root

    property color fill: Theme.colors["color/accent/blue-3"]
    property color borderColor: Theme.colors["color/accent/blue-2"]
    property color foreground: Theme.colors["color/text/primary-2"]

    font: Theme.fonts.caption
    padding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.TabFocus
    opacity: Kit.pressedOpacity(pressed)

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.enabled ? root.foreground : Theme.colors["Labels/Secondary"]
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: root.enabled ? root.fill : Theme.colors["color/surface/raised-3"]
        border.width: 1
        border.color: root.enabled ? root.borderColor : Theme.colors["color/border/subtle-6"]
    }
    KitFocusRing {
        target: root
        radius: height / 2 + 3
    }
}
