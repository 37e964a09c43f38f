import QtQuick
import Brenlux.Ui

// The panel's main action: a blue capsule, the label `lineHeight` points high with 9 points
// of padding around it.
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
        color: Theme.colors["Accents/Blue"]
        border.width: 1
        border.color: Theme.colors["color/accent/blue-2"]
    }
}
