import QtQuick
import Brenlux.Ui

// The keyboard picture of a shortcut: one cap per held modifier, then the key, with a small
// plus between them.
Row {
    id: root

    property var caps: []

    spacing: 10
    Repeater {
        model: root.caps
        Row {
            spacing: 10
            KitIcon {
                visible: index > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                name: "icon/plus-small"
                tint: Theme.colors["color/text/secondary"]
            }
            OnboardingKeycap {
                cap: modelData
            }
        }
    }
}
