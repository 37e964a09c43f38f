import QtQuick
import Brenlux.Ui
import QtQuick.Templates as T

// What every panel button shares: the pressed and disabled opacity, the help text, the
// accessibility name, and no hover effect.
T.AbstractButton {
    id: root

    property string helpText
    property string accessibilityLabel

    focusPolicy: Qt.TabFocus
    hoverEnabled: helpText.length > 0
    opacity: Kit.panelControlOpacity(enabled, pressed)
    Accessible.name: accessibilityLabel.length > 0 ? accessibilityLabel : text
    Accessible.description: helpText
    // A press from an assistive technology clicks the button, unless it is disabled or not
    // shown (behind a popover, say).
    Accessible.onPressAction: if (root.enabled && root.visible) root.clicked()

    // Made only while the pointer is on a button that has a help text.
    Loader {
        active: root.hovered && root.helpText.length > 0
        sourceComponent: KitToolTip {
            visible: root.hovered && root.helpText.length > 0
            text: root.helpText
        }
    }
    KitFocusRing {
        target: root
        radius: height / 2
    }
}
