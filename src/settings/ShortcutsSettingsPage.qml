import QtQuick
import Brenlux.Ui

// Shortcuts: the three global shortcuts to record, clear or restore, the fixed keys inside the
// panels, the quick switch switches and the reset of the global shortcuts.
Column {
    id: root

    required property QtObject settings
    readonly property QtObject shortcuts: settings.shortcuts

    width: parent ? parent.width : implicitWidth
    spacing: 16

    SettingsSection {
        title: qsTr("Panel")
        Repeater {
            // By index, so that a row (and the focus in it) stays when its state changes.
            model: root.shortcuts ? root.shortcuts.rows.length : 0
            delegate: RecordedShortcutRow {
                required property int index
                shortcuts: root.shortcuts
                entry: root.shortcuts.rows[index]
            }
        }
    }
    SettingsSection {
        title: qsTr("Navigation")
        Repeater {
            model: [
                { "title": qsTr("Next Item"), "description": qsTr("Move the selection to the next item in the current list."), "keys": "↓" },
                { "title": qsTr("Previous Item"), "description": qsTr("Move the selection to the previous item in the current list."), "keys": "↑" },
                { "title": qsTr("Move to Right Panel"), "description": qsTr("Move keyboard focus from the left panel to the right panel."), "keys": "→" },
                { "title": qsTr("Move to Left Panel"), "description": qsTr("Move keyboard focus back to the left panel."), "keys": "←" },
                { "title": qsTr("Open Selected Item"), "description": qsTr("Open or switch to the currently selected item."), "keys": "↩" }
            ]
            delegate: PreferenceRow {
                required property var modelData
                title: modelData.title
                description: modelData.description
                ShortcutKeys {
                    label: modelData.title
                    keys: modelData.keys
                    canRecord: false
                    showsEditButtons: false
                }
            }
        }
    }
    SettingsSection {
        objectName: "quickSwitchSection"
        enabled: root.settings.savesSettings

        PreferenceRow {
            title: qsTr("Close Panel")
            description: qsTr("Hide the panel and return to what you were doing.")
            ShortcutKeys {
                label: qsTr("Close Panel")
                keys: "Esc"
                canRecord: false
                showsEditButtons: false
            }
        }
        PreferenceRow {
            title: qsTr("Quick Switch with Alt+Tab")
            description: qsTr("Cycle through open items while holding Alt and pressing Tab.")
            PreferenceToggle {
                objectName: "quickSwitch"
                label: qsTr("Quick Switch with Alt+Tab")
                isOn: root.settings.shortcutSettings.quickSwitch
                onToggledTo: function (on) { root.settings.setShortcutSetting("quickSwitch", on) }
            }
        }
        PreferenceRow {
            title: qsTr("Select on Key Release")
            description: qsTr("Open the highlighted item automatically when you release Alt.")
            PreferenceToggle {
                objectName: "selectOnKeyRelease"
                label: qsTr("Select on Key Release")
                isOn: root.settings.shortcutSettings.selectOnKeyRelease
                onToggledTo: function (on) { root.settings.setShortcutSetting("selectOnKeyRelease", on) }
            }
        }
        PreferenceRow {
            title: qsTr("Reset to Defaults")
            description: qsTr("Restore all keyboard shortcuts to their original settings.")
            SettingsActionButton {
                objectName: "resetShortcuts"
                text: qsTr("Reset")
                enabled: root.shortcuts && !root.shortcuts.isAtDefaults
                onClicked: root.shortcuts.resetAll()
            }
        }
    }
}
