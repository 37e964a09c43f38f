import QtQuick
import Brenlux.Ui

// "Wait Longer In": the apps during which the pointer rests longer at the edge, each with its
// icon, name and remove button, and "Add App…", which opens a searchable picker of the
// installed applications. A listed app that is no longer installed shows its identifier and
// the generic application icon.
Column {
    id: root

    required property QtObject picker

    width: parent ? parent.width : implicitWidth
    spacing: 8

    PreferenceRow {
        objectName: "patientAppsRow"
        title: qsTr("Wait Longer In")
        description: qsTr("Apps that use the screen edge themselves, like a browser's sidebar. While one is in front, the cursor rests 1 second at the edge before the panel opens.")
        SettingsPillButton {
            id: addButton
            objectName: "addPatientApp"
            text: qsTr("Add App…")
            onClicked: root.picker.open()
        }
    }
    Repeater {
        model: root.picker ? root.picker.apps : []
        delegate: Row {
            id: appRow
            required property var modelData
            objectName: "patientApp-" + modelData.id
            x: 4
            width: root.width - 4
            height: 22
            spacing: 8
            opacity: root.enabled ? 1 : 0.45

            Image {
                objectName: "patientAppIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                sourceSize: Qt.size(36, 36)
                source: "image://settingsappicon/" + encodeURIComponent(appRow.modelData.icon)
                Accessible.ignored: true
            }
            Text {
                objectName: "patientAppName"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 18 - 16 - 2 * parent.spacing - 8
                text: appRow.modelData.name
                textFormat: Text.PlainText
                font: Theme.fonts.callout
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            SettingsIconButton {
                objectName: "removePatientApp"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "xmark.circle"
                label: qsTr("Remove %1").arg(appRow.modelData.name)
                onClicked: root.picker.remove(appRow.modelData.id)
            }
        }
    }
    Text {
        objectName: "patientAppsEmpty"
        visible: root.picker && root.picker.apps.length === 0
        x: 4
        text: qsTr("No apps: the usual delay everywhere.")
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary"]
    }

    // The picker is made when it first opens, so that the page opens quickly.
    Loader {
        id: pickerLoader
        active: false
        sourceComponent: Component {
            PatientAppsPickerView {
                picker: root.picker
                onClosedByUser: addButton.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
    Connections {
        target: root.picker
        function onPickerChanged() {
            if (root.picker.isOpen)
                pickerLoader.active = true
        }
    }
}
