import QtQuick
import Brenlux.Ui

// General: launch at login and the tray icon, the screen edges, and the section the left panel
// opens on. Hiding the tray icon asks first, and then offers a way to quit.
Column {
    id: root

    required property QtObject settings

    width: parent ? parent.width : implicitWidth
    spacing: 16

    SettingsSection {
        title: qsTr("Startup")

        LaunchAtLoginRow {
            controller: root.settings.launchAtLogin
            visible: controller !== null
            onOpenStartupFolder: root.settings.openStartupFolder()
        }
        PreferenceRow {
            objectName: "showMenuBarIconRow"
            title: qsTr("Show Tray Icon")
            description: qsTr("Keep an app icon in the tray for quick access to settings and controls.")
            enabled: root.settings.savesSettings
            PreferenceToggle {
                objectName: "showMenuBarIcon"
                label: qsTr("Show Tray Icon")
                tint: Theme.colors["color/accent/blue-4"]
                isOn: root.settings.general.showMenuBarIcon
                onToggledTo: function (on) {
                    if (on)
                        root.settings.setShowMenuBarIcon(true)
                    else
                        hideConfirmation.open()
                }
            }
        }
        PreferenceRow {
            objectName: "quitRow"
            visible: !root.settings.general.showMenuBarIcon && root.settings.general.canQuit
            title: qsTr("Quit Brenlux")
            description: qsTr("The tray icon is hidden. To open these settings again, open Brenlux from your applications menu, or use a panel's Settings button.")
            SettingsPillButton {
                objectName: "quit"
                text: qsTr("Quit")
                onClicked: root.settings.quitApp()
            }
        }
    }

    SavedScreenEdgeSections {
        settings: root.settings
    }

    SettingsSection {
        objectName: "openingSection"
        title: qsTr("Opening")
        enabled: root.settings.savesSettings

        PreferenceRow {
            title: qsTr("Default Section")
            description: qsTr("Choose the section shown when the panel opens.")
            SettingsPopUp {
                objectName: "defaultSection"
                label: qsTr("Default Section")
                options: root.settings.options("defaultSection")
                selection: root.settings.general.defaultSection
                onPicked: function (value) { root.settings.setDefaultSection(value) }
            }
        }
    }

    SettingsAlert {
        id: hideConfirmation
        objectName: "hideTrayIconAlert"
        title: qsTr("Hide the tray icon?")
        message: qsTr("To open Brenlux's settings again, open Brenlux from your applications menu, or use the Settings button in either panel.")
        actionTitle: qsTr("Hide")
        onAccepted: root.settings.setShowMenuBarIcon(false)
    }
}
