import QtQuick
import Brenlux.Ui

// "Other": every service that can be connected, with its status, and those that cannot be yet.
Column {
    id: root

    required property QtObject settings
    readonly property QtObject usage: settings.aiUsage

    objectName: "OtherAIsView"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    component EntryRow: StaticRowButton {
        id: entry
        property string name
        property string status
        property bool success: false
        width: parent.width
        topPadding: 8
        bottomPadding: 8
        Accessible.name: name + ", " + status
        contentItem: Item {
            implicitHeight: Math.max(nameText.implicitHeight, statusText.implicitHeight)
            Text {
                id: nameText
                anchors.verticalCenter: parent.verticalCenter
                text: entry.name
                textFormat: Text.PlainText
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    id: statusText
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.status
                    textFormat: Text.PlainText
                    font: Theme.fonts.subheadline
                    color: entry.success ? Theme.colors["color/status/success-2"] : Theme.colors["color/text/secondary"]
                }
                KitIcon {
                    objectName: "entryChevron"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5.52
                    height: 9.52
                    name: "icon/chevron-right"
                    tint: Theme.colors["color/text/secondary-7"]
                    Accessible.ignored: true
                }
            }
        }
    }

    AIServiceBreadcrumb {
        usage: root.usage
        title: qsTr("Other")
    }
    Text {
        width: parent.width
        text: qsTr("Choose an AI to connect it. Brenlux reads each one's usage from the sign-in its own app or tool "
                   + "keeps on this computer.")
        font: Theme.fonts.callout
        color: Theme.colors["color/text/secondary"]
        wrapMode: Text.Wrap
    }
    SettingsSection {
        title: qsTr("Available")
        Repeater {
            model: root.usage.availableServices
            delegate: EntryRow {
                required property var modelData
                objectName: "availableAI-" + modelData.id
                name: modelData.title
                status: modelData.connected ? qsTr("Connected") : qsTr("Not connected")
                success: modelData.connected
                onClicked: root.usage.showService(modelData.id)
            }
        }
    }
    SettingsSection {
        title: qsTr("Not available yet")
        Repeater {
            model: root.usage.catalog
            delegate: EntryRow {
                required property var modelData
                objectName: "unavailableAI-" + modelData.id
                name: modelData.name
                status: qsTr("Can't be connected yet")
                onClicked: root.usage.showUnavailable(modelData.id)
            }
        }
    }
}
