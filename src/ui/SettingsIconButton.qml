import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// A borderless symbol button with an accessibility label and a help text (the label when no
// help is given). Disabled, it is drawn at half opacity, as the panel buttons are.
T.AbstractButton {
    id: root

    property string symbol
    property string label
    property string help

    implicitWidth: 16
    implicitHeight: 16
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    opacity: Kit.panelControlOpacity(enabled, pressed)
    Accessible.name: label
    Accessible.description: help.length > 0 ? help : label

    contentItem: KitIcon {
        name: "symbol:" + root.symbol
        tint: Theme.colors["Labels/Secondary"]
    }
    KitToolTip {
        visible: root.hovered
        text: root.help.length > 0 ? root.help : root.label
    }
    KitFocusRing {
        target: root
        radius: 4
    }
}
