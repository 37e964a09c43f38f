import QtQuick
import Brenlux.Ui

// Apps & Permissions: the apps Brenlux reads tabs from and whether each lets it, and the
// permissions it relies on, each with the steps to allow it on this system.
Column {
    id: root

    required property QtObject settings

    width: parent ? parent.width : implicitWidth
    spacing: 16

    component Card: Rectangle {
        width: parent ? parent.width : 0
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-3"]
    }

    SettingsSection {
        title: qsTr("App Access")
        SettingsEmptyState {
            objectName: "noAppsChecked"
            visible: root.settings.appAccess.length === 0
            width: parent.width
            title: qsTr("No apps checked yet")
            message: qsTr("Supported apps and their access will appear here.")
        }
        Repeater {
            model: root.settings.appAccess
            delegate: Card {
                id: appCard
                required property var modelData
                objectName: "appAccess-" + modelData.id
                height: appColumn.implicitHeight + 22
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.name + ", " + modelData.statusTitle + ", " + modelData.description

                Column {
                    id: appColumn
                    x: 11
                    y: 11
                    width: parent.width - 22 - appStatus.width - 12
                    spacing: 10
                    Row {
                        spacing: 8
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            sourceSize: Qt.size(48, 48)
                            source: "image://settingsappicon/" + encodeURIComponent(appCard.modelData.icon)
                            Accessible.ignored: true
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: appCard.modelData.name
                            textFormat: Text.PlainText
                            font: Theme.fonts.title3
                            color: Theme.colors["color/text/primary-2"]
                        }
                    }
                    Text {
                        width: parent.width
                        text: appCard.modelData.description
                        textFormat: Text.PlainText
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary"]
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    id: appStatus
                    anchors.right: parent.right
                    anchors.rightMargin: 11
                    y: 11
                    text: appCard.modelData.statusTitle
                    font: Theme.fonts.subheadline
                    color: {
                        switch (appCard.modelData.status) {
                        case "connected":
                        case "allowed":
                            return Theme.colors["color/status/success-2"]
                        case "notRunning":
                            return Theme.colors["color/accent/yellow-2"]
                        case "notAllowed":
                            return Theme.colors["color/accent/red"]
                        default:
                            return Theme.colors["color/text/secondary"]
                        }
                    }
                }
            }
        }
    }

    SettingsSection {
        title: qsTr("Permissions")
        // By index, so that a card (its steps and the focus in it) stays when its status changes.
        Repeater {
            model: root.settings.permissionRows.length
            delegate: Card {
                id: permissionCard
                required property int index
                readonly property var modelData: root.settings.permissionRows[index]
                property bool showsSteps: false
                objectName: "permission-" + modelData.permission
                height: permissionColumn.implicitHeight + 22

                Column {
                    id: permissionColumn
                    x: 11
                    y: 11
                    width: parent.width - 22 - statusRow.width - 12
                    spacing: 16
                    Column {
                        width: parent.width
                        spacing: 8
                        Accessible.role: Accessible.StaticText
                        Accessible.name: permissionCard.modelData.title + ", " + permissionCard.modelData.statusTitle
                        Accessible.description: permissionCard.modelData.description
                        Text {
                            text: permissionCard.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.fonts.callout
                            color: Theme.colors["color/text/primary-2"]
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "permissionDescription"
                            width: parent.width
                            text: permissionCard.modelData.description
                            textFormat: Text.PlainText
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/secondary"]
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                    }
                    SettingsPillButton {
                        objectName: "howToAllow-" + permissionCard.modelData.permission
                        text: qsTr("How to Allow")
                        enabled: permissionCard.modelData.canOpen
                        onClicked: {
                            permissionCard.showsSteps = true
                            root.settings.openPermissionSettings(permissionCard.modelData.permission)
                        }
                    }
                    Text {
                        objectName: "permissionSteps-" + permissionCard.modelData.permission
                        visible: permissionCard.showsSteps && permissionCard.modelData.steps.length > 0
                        width: parent.width
                        text: permissionCard.modelData.steps
                        textFormat: Text.PlainText
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/primary-2"]
                        wrapMode: Text.Wrap
                    }
                    BrowserExtensionSteps {
                        visible: permissionCard.showsSteps && permissionCard.modelData.permission === "automation"
                        width: parent.width
                    }
                }
                Row {
                    id: statusRow
                    anchors.right: parent.right
                    anchors.rightMargin: 11
                    y: 11
                    spacing: 8
                    Accessible.ignored: true
                    readonly property color tone: permissionCard.modelData.neutral ? Theme.colors["color/text/secondary"]
                                                                                   : Theme.colors["color/text/primary-2"]
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        name: "symbol:" + permissionCard.modelData.statusSymbol
                        tint: statusRow.tone
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: permissionCard.modelData.statusTitle
                        font: Theme.fonts.caption2Medium
                        color: statusRow.tone
                    }
                }
            }
        }
    }
}
