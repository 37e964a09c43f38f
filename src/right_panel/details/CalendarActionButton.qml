import QtQuick
import Brenlux.Ui

// A wide 32 point button of the event details: filled blue when primary. Without an action
// (`available` false) it is drawn at half opacity, takes no clicks and says, spoken and in its
// tooltip, that it is not available yet. The tooltip hangs off the enabled frame around the
// button, as a disabled button learns nothing of the pointer.
Item {
    id: root

    property string title
    property bool isPrimary: false
    property bool available: true
    readonly property string unavailableText: qsTr("%1 (not available yet)").arg(title)

    signal clicked()

    implicitHeight: 32

    StaticRowButton {
        id: button
        objectName: "actionButton"
        anchors.fill: parent
        enabled: root.available
        opacity: root.available ? 1 : 0.5
        Accessible.name: root.available ? root.title : root.unavailableText
        onClicked: root.clicked()

        contentItem: Item {
            implicitHeight: 32
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: root.isPrimary ? Theme.colors["color/accent/blue-3"] : Theme.colors["color/surface/raised-3"]
                border.width: 1
                border.color: root.isPrimary ? Theme.colors["color/accent/blue-2"] : Theme.colors["color/border/subtle-6"]
            }
            Text {
                anchors.centerIn: parent
                text: root.title
                textFormat: Text.PlainText
                font: Theme.fonts.subheadline
                color: Theme.colors["color/text/primary-2"]
            }
        }
    }

    HoverHandler {
        id: hover
    }
    KitToolTip {
        objectName: "actionToolTip"
        // A screen on its way out is disabled; its tooltip goes with it at once.
        visible: !root.available && hover.hovered && root.enabled
        text: root.unavailableText
        // Kept inside the card's small window.
        margins: 4
    }
}
