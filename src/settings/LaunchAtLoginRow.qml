import QtQuick
import Brenlux.Ui

// The "Launch at Login" row over the login-item controller (the autostart entry): the switch
// with a spinner while a command runs, and below it the controller's notice with its buttons.
Column {
    id: root

    required property QtObject controller
    // Opens the autostart folder, where the entry can be checked by hand.
    signal openStartupFolder()

    width: parent ? parent.width : implicitWidth
    spacing: 12

    PreferenceRow {
        objectName: "launchAtLoginRow"
        title: qsTr("Launch at Login")
        description: qsTr("Automatically start the app when you sign in to your computer.")

        Row {
            spacing: 8
            BusySpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.controller && root.controller.isBusy
            }
            PreferenceToggle {
                objectName: "launchAtLoginSwitch"
                anchors.verticalCenter: parent.verticalCenter
                label: qsTr("Launch at Login")
                tint: Theme.colors["color/accent/blue-4"]
                isOn: root.controller ? root.controller.isOn : false
                enabled: root.controller ? root.controller.canToggle : false
                Accessible.description: root.controller ? root.controller.statusLabel : ""
                onToggledTo: function (on) { root.controller.setEnabled(on) }
            }
        }
    }
    Row {
        objectName: "launchAtLoginNotice"
        visible: root.controller && root.controller.noticeMessage.length > 0
        x: 11
        width: parent.width - 22
        spacing: 8

        Text {
            width: parent.width - buttons.width - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller ? root.controller.noticeMessage : ""
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
        Row {
            id: buttons
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            SettingsPillButton {
                visible: root.controller && root.controller.isAwaitingApproval
                text: qsTr("Cancel Request")
                Accessible.description: qsTr("Stops Brenlux's request to open at login.")
                onClicked: root.controller.cancelRequest()
            }
            SettingsPillButton {
                visible: root.controller && root.controller.showsSettingsButton
                text: qsTr("Open Autostart Folder")
                Accessible.description: qsTr("Opens the autostart folder.")
                onClicked: root.openStartupFolder()
            }
        }
    }
}
