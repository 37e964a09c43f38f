import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// The wizard's header: Back, then the draft's name with its pencil (at the review step the name
// with the chosen numbers of apps and tabs instead). Clicking the name or the pencil edits it in
// place: Return or leaving the field applies it, Escape keeps the old name.
ColumnLayout {
    id: root

    required property WorkspaceViewData viewData
    property bool isEditing: false
    property string text: ""

    spacing: 12

    function beginEditing() {
        text = viewData.draftName
        isEditing = true
        viewData.requestKeyboardInput()
        // The field exists only from the next turn on.
        Qt.callLater(() => { if (root.isEditing) field.forceActiveFocus() })
    }
    function commitEditing() {
        if (!isEditing)
            return
        isEditing = false
        viewData.renameDraft(text)
    }
    function cancelEditing() {
        isEditing = false
        text = ""
    }

    WorkspaceBackButton {
        objectName: "creationBack"
        onClicked: root.viewData.creationBack()
    }

    // The name gives way when the line is too long.
    Row {
        id: summary
        objectName: "creationSummary"
        visible: root.viewData.step === "review"
        Layout.fillWidth: true
        spacing: 4

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, summary.width - appSummary.implicitWidth
                                                    - tabSummary.implicitWidth - 24))
            text: root.viewData.draftName
            textFormat: Text.PlainText
            font: Theme.fonts.title3
            color: Theme.colors["color/text/primary-2"]
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 4; height: 4; radius: 2; color: Theme.colors["color/surface/muted-2"] }
        Text {
            id: appSummary
            objectName: "appSummary"
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewData.appSummary
            textFormat: Text.PlainText
            font: Theme.fonts.callout
            color: Theme.colors["color/text/secondary-7"]
        }
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 4; height: 4; radius: 2; color: Theme.colors["color/surface/muted-2"] }
        Text {
            id: tabSummary
            objectName: "tabSummary"
            anchors.verticalCenter: parent.verticalCenter
            text: root.viewData.tabSummary
            textFormat: Text.PlainText
            font: Theme.fonts.callout
            color: Theme.colors["color/text/secondary-7"]
        }
    }

    // The name gives way when the row is too long; the field takes the row.
    Row {
        id: titleRow
        objectName: "creationTitleRow"
        visible: root.viewData.step !== "review"
        Layout.fillWidth: true
        Layout.rightMargin: 8
        spacing: 10
        readonly property real room: Math.max(0, width - 30)

        TextInput {
            id: field
            objectName: "draftNameField"
            visible: root.isEditing
            anchors.verticalCenter: parent.verticalCenter
            width: titleRow.room
            height: 20
            verticalAlignment: TextInput.AlignVCenter
            text: root.text
            font: Theme.fonts.title3
            color: Theme.colors["color/text/primary-2"]
            selectByMouse: true
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.name: qsTr("Workspace name")
            onTextEdited: root.text = text
            onAccepted: root.commitEditing()
            Keys.onEscapePressed: event => {
                root.cancelEditing()
                event.accepted = true
            }
            onActiveFocusChanged: {
                if (!activeFocus && root.isEditing)
                    root.commitEditing()
            }
        }
        PanelButtonBase {
            id: nameButton
            objectName: "draftNameButton"
            visible: !root.isEditing
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(nameText.implicitWidth, titleRow.room)
            implicitHeight: nameText.implicitHeight
            text: root.viewData.draftName
            Accessible.description: qsTr("Renames the workspace")
            onClicked: root.beginEditing()
            contentItem: Text {
                id: nameText
                text: nameButton.text
                textFormat: Text.PlainText
                font: Theme.fonts.title3
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        PanelButtonBase {
            objectName: "draftNamePencil"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 20
            implicitHeight: 20
            enabled: !root.isEditing
            opacity: root.isEditing ? 0 : Kit.pressedOpacity(pressed)
            helpText: qsTr("Rename")
            accessibilityLabel: qsTr("Rename workspace")
            onClicked: root.beginEditing()
            contentItem: KitIcon {
                width: 20
                height: 20
                name: "icon/edit-pencil"
                tint: Theme.colors["color/icon/primary-2"]
            }
        }
    }
}
