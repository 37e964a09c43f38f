import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// The wizard's review: the chosen apps (each with its chosen tabs' number) and tabs, above
// "Edit Items" and "Create Workspace".
ColumnLayout {
    id: root

    required property WorkspaceViewData viewData

    spacing: 40

    Flickable {
        id: flick
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Workspace items")

        ColumnLayout {
            id: rows
            width: flick.width
            spacing: 16
            Repeater {
                model: root.viewData.reviewApps
                CandidateAppRow {
                    required property var modelData
                    objectName: "reviewApp:" + modelData.id
                    Layout.fillWidth: true
                    app: modelData
                }
            }
            Repeater {
                model: root.viewData.reviewTabs
                CandidateTabRow {
                    required property var modelData
                    objectName: "reviewTab:" + modelData.id
                    Layout.fillWidth: true
                    tab: modelData
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        EditItemsButton {
            objectName: "editItems"
            onClicked: root.viewData.editItems()
        }
        PanelPrimaryButton {
            objectName: "createWorkspace"
            Layout.fillWidth: true
            text: qsTr("Create Workspace")
            enabled: root.viewData.hasItems
            onClicked: root.viewData.create()
        }
    }
}
