import QtQuick
import Brenlux.Ui

// The error card of a panel toast. With a destination it is a button that runs `activate`
// and keeps its look while pressed; without one it ignores clicks. 266 points wide; 84 high,
// or 100 when the message takes a second line.
StaticRowButton {
    id: root

    property string message
    // "", "appsAndPermissions", "calendar", "aiUsage" or "claudeCodeNotFound"
    property string destination

    readonly property bool hasDestination: destination.length > 0
    readonly property string cardLabel: Kit.errorCardAccessibilityLabel(message, destination)

    signal activate()

    implicitWidth: 266
    implicitHeight: 68 + messageText.height
    enabled: hasDestination
    focusPolicy: hasDestination ? Qt.TabFocus : Qt.NoFocus
    onClicked: if (hasDestination) root.activate()

    Accessible.role: hasDestination ? Accessible.Button : Accessible.StaticText
    Accessible.name: cardLabel

    background: Rectangle {
        radius: 24
        color: Theme.colors["color/surface/base"]
    }

    contentItem: Item {
        Column {
            x: 16
            y: 16
            width: root.width - 32
            spacing: 12

            Item {
                x: 1
                width: parent.width - 2
                height: 24

                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 21.988
                    height: 22.002
                    name: "icon/triangle-alert"
                }
                KitIcon {
                    objectName: "errorCardChevron"
                    visible: root.hasDestination
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    width: 5.518
                    height: 9.518
                    name: "icon/chevron-right"
                    tint: Theme.colors["color/icon/primary-2"]
                }
            }
            Text {
                id: messageText
                objectName: "errorCardMessage"
                width: parent.width
                text: root.message
                textFormat: Text.PlainText
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
                wrapMode: Text.Wrap
                maximumLineCount: 2
                lineHeightMode: Text.FixedHeight
                lineHeight: 16
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }

    KitFocusRing {
        target: root
        radius: 26
    }
}
