import QtQuick
import Brenlux.Ui

// A capsule text button: the label `lineHeight` points high, 9 points of padding around it.
PanelButtonBase {
    id: root

    property real lineHeight: 14

    font: Theme.fonts.subheadline
    padding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: lineHeight + topPadding + bottomPadding

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: Theme.colors["color/text/primary-2"]
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        height: root.lineHeight
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-4"]
    }
}
