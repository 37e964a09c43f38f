import QtQuick
import Brenlux.Ui

// A wide 32 point button of the event details: filled blue when primary. Without an action
// (`available` false) it is drawn at half opacity and says it is not available yet.
StaticRowButton {
    id: root

    property string title
    property bool isPrimary: false
    property bool available: true

    implicitHeight: 32
    enabled: available
    opacity: available ? 1 : 0.5
    Accessible.name: available ? title : qsTr("%1 (not available yet)").arg(title)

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
