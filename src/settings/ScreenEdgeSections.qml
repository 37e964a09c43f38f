import QtQuick
import Brenlux.Ui

// The screen-edge settings over values handed in: "Panel" (edge activation, its delays and the
// patient apps) and the display choice. It reads only its inputs and reports every change
// through `edited(field, value)`; `editable` says which rows respond.
Column {
    id: root

    required property QtObject settings
    property bool enabledValue: false
    property string edge
    property var activationDelay
    property bool closeWhenCursorLeaves: false
    property var closeDelay
    property string showPanelOn
    // {enable, edgeRows, closeDelay, showPanelOn}
    property var editable: ({ "enable": true, "edgeRows": true, "closeDelay": true, "showPanelOn": true })
    // The patient apps row's list, or null to leave the row out.
    property QtObject patientApps: null

    signal edited(string field, var value)

    width: parent ? parent.width : implicitWidth
    spacing: 16

    SettingsSection {
        title: qsTr("Panel")

        PreferenceRow {
            objectName: "enableScreenEdgeRow"
            title: qsTr("Enable Screen Edge")
            description: qsTr("Open the side panel when you move your cursor to the edge of the screen.")
            enabled: root.editable.enable
            PreferenceToggle {
                objectName: "enableScreenEdge"
                label: qsTr("Enable Screen Edge")
                tint: Theme.colors["color/accent/blue-4"]
                isOn: root.enabledValue
                onToggledTo: function (on) { root.edited("enabled", on) }
            }
        }
        PreferenceRow {
            objectName: "screenEdgeRow"
            title: qsTr("Screen Edge")
            description: qsTr("Choose which side of the screen activates the panel.")
            enabled: root.editable.edgeRows
            SettingsPopUp {
                objectName: "screenEdge"
                label: qsTr("Screen Edge")
                options: root.settings.options("screenEdge")
                selection: root.edge
                onPicked: function (value) { root.edited("edge", value) }
            }
        }
        PreferenceRow {
            objectName: "activationDelayRow"
            title: qsTr("Activation Delay")
            description: qsTr("Choose how long the cursor stays at the edge before the panel opens.")
            enabled: root.editable.edgeRows
            DelayField {
                objectName: "activationDelay"
                label: qsTr("Activation Delay")
                value: root.activationDelay
                onEdited: function (value) { root.edited("activationDelay", value) }
            }
        }
        PatientAppsRow {
            visible: root.patientApps !== null
            picker: root.patientApps
            enabled: root.editable.edgeRows
        }
        PreferenceRow {
            objectName: "closeWhenCursorLeavesRow"
            title: qsTr("Close When Cursor Leaves")
            description: qsTr("Automatically hide the panel after your cursor moves away from it.")
            enabled: root.editable.edgeRows
            PreferenceToggle {
                objectName: "closeWhenCursorLeaves"
                label: qsTr("Close When Cursor Leaves")
                tint: Theme.colors["color/accent/blue-4"]
                isOn: root.closeWhenCursorLeaves
                onToggledTo: function (on) { root.edited("closeWhenCursorLeaves", on) }
            }
        }
        PreferenceRow {
            objectName: "closeDelayRow"
            title: qsTr("Close Delay")
            description: qsTr("Choose how long the panel stays visible after your cursor leaves.")
            enabled: root.editable.closeDelay
            DelayField {
                objectName: "closeDelay"
                label: qsTr("Close Delay")
                value: root.closeDelay
                onEdited: function (value) { root.edited("closeDelay", value) }
            }
        }
    }
    SettingsSection {
        PreferenceRow {
            objectName: "showPanelOnRow"
            title: qsTr("Show Panel On")
            description: qsTr("Choose which display the panel appears on when using multiple monitors.")
            enabled: root.editable.showPanelOn
            SettingsPopUp {
                objectName: "showPanelOn"
                label: qsTr("Show Panel On")
                options: root.settings.options("showPanelOn")
                selection: root.showPanelOn
                onPicked: function (value) { root.edited("showPanelOn", value) }
            }
        }
    }
}
