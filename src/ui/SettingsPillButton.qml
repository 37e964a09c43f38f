import QtQuick
import Brenlux.Ui
import QtQuick.Templates as T

// The pill-shaped text button of windows, toasts and settings rows. Disabled, it keeps its
// fill and border and greys only its text.
T.AbstractButton {
    id: root

    property color fill: Theme.colors["color/surface/raised-3"]
    property string helpText

    font: Theme.fonts.caption
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: Kit.pressedOpacity(pressed)
    focusPolicy: Qt.TabFocus
    hoverEnabled: helpText.length > 0
    Accessible.name: text
    Accessible.description: helpText

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.enabled ? Theme.colors["color/text/primary-2"] : Theme.colors["Labels/Secondary"]
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: root.fill
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
    // Made only while the pointer is on a button that has a help text.
    Loader {
        active: root.hovered && root.helpText.length > 0
        sourceComponent: KitToolTip {
            visible: true
            text: root.helpText
        }
    }
    KitFocusRing {
        target: root
        radius: height / 2 + 3
    }
}
