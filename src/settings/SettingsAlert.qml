import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// A confirmation over the settings window: a title, a message, a cancel button and one
// action button (drawn destructive when asked). Closing it in any way reports `dismissed`;
// the action reports `accepted` first.
T.Popup {
    id: root

    property string title
    property string message
    property string actionTitle
    property bool destructive: false

    signal accepted()
    signal dismissed()

    parent: T.Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 300
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 20
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape
    onClosed: root.dismissed()
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    T.Overlay.modal: Rectangle {
        color: Theme.colors["color/effect/shadow"]
    }
    background: Rectangle {
        radius: 14
        color: Theme.colors["color/surface/raised-2"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
    contentItem: Column {
        spacing: 12
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.title

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.bodySemibold
            color: Theme.colors["color/text/primary-2"]
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            SettingsPillButton {
                id: cancelButton
                objectName: "alertCancel"
                text: qsTr("Cancel")
                onClicked: root.close()
            }
            SettingsPillButton {
                objectName: "alertAction"
                text: root.actionTitle
                fill: root.destructive ? Theme.colors["color/accent/red"] : Theme.colors["Accents/Blue"]
                onClicked: {
                    root.accepted()
                    root.close()
                }
            }
        }
    }
}
