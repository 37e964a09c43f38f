import QtQuick
import Brenlux.Ui

// The page of a service that cannot be connected yet: its status and why.
Column {
    id: root

    required property QtObject settings
    readonly property QtObject usage: settings.aiUsage

    objectName: "UnavailableAIView"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    AIServiceBreadcrumb {
        usage: root.usage
        title: root.usage.servicePage.title || ""
    }
    Column {
        width: parent.width
        spacing: 12
        Item {
            width: parent.width
            implicitHeight: statusText.implicitHeight
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Status")
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
            }
            Text {
                id: statusText
                anchors.right: parent.right
                text: qsTr("Can't be connected yet")
                font: Theme.fonts.subheadline
                color: Theme.colors["color/text/secondary"]
            }
        }
        Text {
            objectName: "unavailableReason"
            width: parent.width
            text: root.usage.servicePage.reason || ""
            textFormat: Text.PlainText
            font: Theme.fonts.callout
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
    }
}
