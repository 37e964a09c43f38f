import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The Workspaces page: "New Workspace" and one card per saved workspace, the active one first.
// A card keeps its place, its controls and their focus while the library changes: the cards
// follow the rows by id.
Column {
    id: root

    required property QtObject library
    property Item window: null
    readonly property QtObject workspaces: library.workspaces
    readonly property var page: workspaces.page

    spacing: 16

    function findIn(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name)
                return child
            const found = findIn(child, name)
            if (found)
                return found
        }
        return null
    }
    // Puts the keyboard focus on the control named `name` at once.
    function focusNow(name) {
        if (!name)
            return
        const item = root.findIn(root, name)
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason)
    }
    // The same once the cards have redrawn for the change just made.
    function focusLater(name) {
        if (name)
            Qt.callLater(() => root.focusNow(name))
    }

    // A removal answered by its question hands on the control that takes the focus.
    Connections {
        target: root.workspaces
        function onFocusRequested(name) { root.focusLater(name) }
    }

    SettingsPillButton {
        id: newWorkspace
        objectName: "workspacesNewWorkspace"
        text: qsTr("New Workspace")
        enabled: root.page.canCreate === true
        onClicked: root.library.newWorkspace()
        contentItem: Row {
            spacing: 8
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "symbol:plus"
                tint: newLabel.color
            }
            Text {
                id: newLabel
                text: qsTr("New Workspace")
                font: Theme.fonts.caption
                color: newWorkspace.enabled ? Theme.colors["color/text/primary-2"] : Theme.colors["Labels/Secondary"]
            }
        }
    }

    LibraryPageEmptyMessage {
        objectName: "workspacesEmpty"
        visible: root.page.rows.length === 0
        width: root.width
        title: qsTr("No workspaces yet")
        message: qsTr("Create a workspace to keep related apps, windows, and tabs together.")
    }

    Repeater {
        model: KeyedRowList { rows: root.page.rows }
        delegate: LibraryWorkspaceCard {
            required property var row
            page: root
            entry: row
            width: root.width
        }
    }
}
