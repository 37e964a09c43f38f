import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The edit state of a workspace card: the draft's apps and tabs as two reorder lists (a handle,
// the item and its remove button per row), "Add Item", then "Cancel" and "Save Changes". Every
// edit goes to the draft; only "Save Changes" writes it into the workspace.
Column {
    id: editor

    // The card being edited (its page, presenter and workspace).
    required property Item workspaceCard
    // The row's `editor` (see LibraryWorkspacesPresenter).
    property var content: ({})
    readonly property QtObject workspaces: workspaceCard.workspaces
    readonly property string workspaceID: workspaceCard.entry.id

    width: parent ? parent.width : 400
    spacing: 16

    // The name of a draft item ("" once it has left the draft).
    function nameOf(kind, id) {
        const list = kind === "tab" ? (editor.content.tabs || []) : (editor.content.apps || [])
        const found = list.find(function (entry) { return entry.id === id })
        return found ? (kind === "tab" ? found.title : found.name) : ""
    }
    function entryOf(kind, id) {
        const list = kind === "tab" ? (editor.content.tabs || []) : (editor.content.apps || [])
        return list.find(function (entry) { return entry.id === id })
    }

    Repeater {
        // The two lists: apps with rows 24 high, tabs with rows 29 high.
        model: [
            { kind: "app", title: qsTr("Apps & Windows"), rowHeight: 24 },
            { kind: "tab", title: qsTr("Tabs"), rowHeight: 29 }
        ]
        delegate: Column {
            id: section
            required property var modelData
            readonly property var ids: (modelData.kind === "tab" ? editor.content.tabIDs : editor.content.appIDs) || []
            objectName: "workspaceEditSection-" + modelData.kind
            visible: ids.length > 0
            width: editor.width
            spacing: 16
            Text {
                text: section.modelData.title
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ReorderList {
                objectName: "workspaceEditList-" + section.modelData.kind
                width: parent.width
                items: section.ids
                rowHeight: section.modelData.rowHeight
                spacing: 12
                handleSpacing: 8
                reduceMotion: editor.workspaceCard.page.library.reduceMotion
                handle: Component {
                    LibraryReorderHandle {
                        readonly property string name: editor.nameOf(section.modelData.kind, item)
                        objectName: "workspaceHandle-" + section.modelData.kind + "-" + item
                        label: qsTr("Reorder %1").arg(name)
                        helpText: qsTr("Press ↑ or ↓ to move %1 within %2").arg(name).arg(section.modelData.title)
                    }
                }
                row: Component {
                    Item {
                        id: editRow
                        property var item
                        readonly property var entry: editor.entryOf(section.modelData.kind, item)
                        readonly property string name: editor.nameOf(section.modelData.kind, item)
                        implicitHeight: section.modelData.rowHeight
                        // An item that left the draft while still drawn shows no label.
                        Loader {
                            anchors.left: parent.left
                            anchors.right: remove.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            active: editRow.entry !== undefined
                            sourceComponent: section.modelData.kind === "tab" ? tabLabel : appLabel
                            Component {
                                id: appLabel
                                LibraryWorkspaceAppLabel {
                                    app: editRow.entry
                                }
                            }
                            Component {
                                id: tabLabel
                                LibraryWorkspaceTabLabel {
                                    tab: editRow.entry
                                }
                            }
                        }
                        T.AbstractButton {
                            id: remove
                            objectName: "workspaceRemove-" + section.modelData.kind + "-" + editRow.item
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            focusPolicy: Qt.TabFocus
                            hoverEnabled: true
                            opacity: Kit.pressedOpacity(pressed)
                            Accessible.name: qsTr("Remove %1").arg(editRow.name)
                            onClicked: editor.workspaces.requestRemoval(section.modelData.kind, editRow.item, remove.activeFocus)
                            contentItem: KitIcon {
                                width: 20
                                height: 20
                                name: "icon/close"
                                tint: Theme.colors["color/icon/primary-2"]
                            }
                            KitToolTip {
                                visible: remove.hovered
                                text: qsTr("Remove %1").arg(editRow.name)
                            }
                            KitFocusRing {
                                target: remove
                                radius: height / 2 + 3
                            }
                        }
                    }
                }
                onMoveRequested: function (item, index) {
                    editor.workspaces.moveItem(section.modelData.kind, item, index)
                }
            }
        }
    }

    SettingsPillButton {
        id: addItem
        objectName: "workspaceAddItem-" + editor.workspaceID
        text: qsTr("Add Item")
        enabled: editor.content.canAdd === true
        Accessible.name: qsTr("Add Item")
        onClicked: editor.workspaces.showAddItemMenu(addItem)
        contentItem: Row {
            spacing: 8
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "symbol:plus"
                tint: addLabel.color
            }
            Text {
                id: addLabel
                text: qsTr("Add Item")
                font: Theme.fonts.caption
                color: addItem.enabled ? Theme.colors["color/text/primary-2"] : Theme.colors["Labels/Secondary"]
            }
        }
    }

    Item {
        width: editor.width
        height: Math.max(cancel.height, save.height)
        SettingsPillButton {
            id: cancel
            objectName: "workspaceCancel-" + editor.workspaceID
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Cancel")
            onClicked: {
                const page = editor.workspaceCard.page
                page.focusLater(editor.workspaces.cancelEditing(cancel.activeFocus))
            }
        }
        FilledCapsuleButton {
            id: save
            objectName: "workspaceSave-" + editor.workspaceID
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Save Changes")
            enabled: editor.content.canSave === true
            onClicked: {
                const page = editor.workspaceCard.page
                page.focusLater(editor.workspaces.save(save.activeFocus))
            }
        }
    }
}
