import QtQuick
import Brenlux.Ui

// An outlined capsule text button, always 34 points high, 13 points of padding left and right.
PanelButtonBase {
    id: root

    font: Theme.fonts.caption
    leftPadding: 13
    rightPadding: 13
    topPadding: 0
    bottomPadding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 34

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: Theme.colors["color/text/primary-2"]
        maximumLineCount: 1
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: Theme.colors["color/border/control"]
    }
}
