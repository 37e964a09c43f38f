import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// One side's shortcut in the shortcut step: its keys (or the recording prompt), the refusal
// message, and "Record New Hotkey" / "Cancel".
ColumnLayout {
    id: root

    required property QtObject viewData
    property string title
    property string side: "left"

    readonly property var shortcuts: viewData.shortcuts
    readonly property bool isRecording: shortcuts.recording === side
    readonly property var combo: shortcuts[side] || ({})
    readonly property bool hasCombo: combo.caps !== undefined
    readonly property string rejection: shortcuts[side + "Rejection"] || ""
    // The registration's refusal, as Settings words it; a fresh refusal of a recording wins.
    readonly property string notActive: shortcuts[side + "NotActive"] || ""

    spacing: 10
    Layout.fillWidth: true

    Text {
        Layout.alignment: Qt.AlignHCenter
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.title3
        color: Theme.colors["color/text/secondary"]
    }
    Item {
        objectName: "shortcutKeys"
        Layout.fillWidth: true
        implicitHeight: 42 + 20
        Accessible.role: Accessible.StaticText
        Accessible.name: root.isRecording ? qsTr("%1: recording, press the new shortcut").arg(root.title)
                                          : root.title + ": " + (root.hasCombo ? root.combo.spoken : qsTr("no shortcut set"))
        Text {
            visible: root.isRecording || !root.hasCombo
            anchors.centerIn: parent
            height: 42
            verticalAlignment: Text.AlignVCenter
            text: root.isRecording ? qsTr("Press the new shortcut…") : qsTr("No shortcut set")
            textFormat: Text.PlainText
            font: Theme.fonts.subheadline
            color: root.isRecording ? Theme.colors["color/text/primary-2"] : Theme.colors["color/text/secondary"]
            Accessible.ignored: true
        }
        OnboardingKeycaps {
            visible: !root.isRecording && root.hasCombo
            anchors.centerIn: parent
            caps: root.hasCombo ? root.combo.caps : []
            Accessible.ignored: true
        }
    }
    Text {
        objectName: "shortcutRejection"
        visible: !root.isRecording && root.rejection.length > 0
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.rejection
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/accent/red"]
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "shortcutNotActive"
        visible: !root.isRecording && root.rejection.length === 0 && root.hasCombo && root.notActive.length > 0
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.notActive
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/accent/red"]
        wrapMode: Text.Wrap
    }
    StaticRowButton {
        id: recordButton
        objectName: "shortcutRecord"
        visible: !!root.shortcuts.canRecord
        Layout.alignment: Qt.AlignHCenter
        padding: 8
        text: root.isRecording ? qsTr("Cancel") : qsTr("Record New Hotkey")
        Accessible.name: root.isRecording ? qsTr("Cancel recording %1 shortcut").arg(root.title)
                                          : qsTr("Record a new %1 shortcut").arg(root.title)
        onClicked: root.isRecording ? root.viewData.cancelRecording() : root.viewData.record(root.side)
        contentItem: Text {
            text: recordButton.text
            textFormat: Text.PlainText
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/primary-2"]
            horizontalAlignment: Text.AlignHCenter
        }
        background: Rectangle {
            radius: Math.min(38, height / 2)
            color: Theme.colors["color/surface/control"]
            border.width: 1
            border.color: Theme.colors["color/border/control"]
        }
        KitFocusRing {
            objectName: "focusRing"
            target: recordButton
            radius: Math.min(38, height / 2) + 3
        }
    }
}
