import QtQuick
import Brenlux.Ui
import QtQuick.Templates as T

// The help text of a kit control, shown after the pointer rests on it.
T.ToolTip {
    id: root

    delay: 700
    padding: 6
    leftPadding: 8
    rightPadding: 8
    font: Theme.fonts.caption
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    y: -implicitHeight - 4

    contentItem: Text {
        text: root.text
        // Help texts may name items of other programs: never read as markup.
        textFormat: Text.PlainText
        font: root.font
        color: Theme.colors["color/text/primary-2"]
    }
    background: Rectangle {
        radius: 6
        color: Theme.colors["color/surface/raised-2"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
}
