import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.Settings
import Brenlux.Workspaces
import Brenlux.LeftPanel

// The Workspaces page: "New Workspace" and one card per saved workspace, the active one first.
// Collapsed, a card shows the name, the item count, the Active label, up to six app icons and
// when it was last opened; its header expands it to list the apps and tabs with "Open
// Workspace" and a collapse button.
Column {
    id: root

    required property QtObject library
    property Item window: null
    readonly property var page: library.workspacesPage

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

    // Puts the keyboard focus on the control named `name` once the cards have redrawn.
    function focusLater(name) {
        Qt.callLater(() => {
            const item = root.findIn(root, name)
            if (item)
                item.forceActiveFocus(Qt.TabFocusReason)
        })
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
        model: root.page.rows
        delegate: Rectangle {
            id: card
            required property var modelData
            readonly property bool expanded: modelData.isExpanded === true
            objectName: "workspaceRow-" + modelData.id
            width: root.width
            height: top.height + 24
            radius: 16
            clip: true
            color: expanded ? Theme.colors["color/surface/base"] : "transparent"
            border.width: expanded ? 0 : 1
            border.color: Theme.colors["color/border/subtle-3"]
            Behavior on height {
                NumberAnimation { duration: root.library.animation.duration; easing.type: Easing.InOutQuad }
            }

            Item {
                id: top
                x: 12
                y: 12
                width: parent.width - 24
                height: Math.max(leading.height, trailing.height)

                Column {
                    id: leading
                    width: parent.width - trailing.width - 12
                    spacing: 0

                    T.AbstractButton {
                        id: header
                        objectName: "workspaceHeader-" + card.modelData.id
                        width: parent.width
                        height: headerContent.implicitHeight
                        enabled: card.modelData.hasDetails === true && card.modelData.isEditing !== true
                        focusPolicy: card.modelData.hasDetails === true ? Qt.TabFocus : Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: card.modelData.name
                        Accessible.description: (card.modelData.isEditing ? qsTr("Editing")
                                                 : card.expanded ? qsTr("Expanded") : qsTr("Collapsed"))
                                                + (card.modelData.isActive ? qsTr(", Active (simulated)") : "")
                        onClicked: root.library.toggleWorkspace(card.modelData.id)
                        contentItem: Column {
                            id: headerContent
                            spacing: 12
                            Column {
                                spacing: 8
                                Row {
                                    spacing: 8
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: card.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font: Theme.fonts.title3
                                        color: Theme.colors["color/text/primary-2"]
                                    }
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 4
                                        height: 4
                                        radius: 2
                                        color: card.expanded ? Theme.colors["color/surface/muted-2"]
                                                             : Theme.colors["color/text/secondary-3"]
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: card.modelData.countText
                                        font: Theme.fonts.callout
                                        color: card.expanded ? Theme.colors["color/text/secondary-7"]
                                                             : Theme.colors["color/text/secondary-3"]
                                    }
                                    ActiveWorkspaceLabel {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: card.modelData.isActive === true
                                        font: Theme.fonts.callout
                                        dotColor: card.expanded ? Theme.colors["color/surface/muted-2"]
                                                                : Theme.colors["color/text/secondary-3"]
                                    }
                                }
                                Row {
                                    objectName: "workspaceStrip-" + card.modelData.id
                                    visible: !card.expanded && card.modelData.strip.length > 0
                                    spacing: 8
                                    Repeater {
                                        model: card.modelData.strip
                                        delegate: AppListIconView {
                                            required property var modelData
                                            name: modelData.name
                                            source: modelData.iconSource
                                            size: 24
                                        }
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: card.modelData.more > 0
                                        text: "+" + card.modelData.more
                                        font: Theme.fonts.subheadline
                                        color: Theme.colors["color/text/secondary-3"]
                                    }
                                }
                            }
                            Text {
                                text: card.modelData.lastOpened
                                textFormat: Text.PlainText
                                font: Theme.fonts.callout
                                color: Theme.colors["color/text/secondary-7"]
                            }
                        }
                        KitFocusRing {
                            target: header
                        }
                    }

                    // The apps and tabs of an expanded workspace.
                    Column {
                        objectName: "workspaceDetails-" + card.modelData.id
                        visible: card.expanded && card.modelData.isEditing !== true
                                 && (card.modelData.apps.length > 0 || card.modelData.tabs.length > 0)
                        topPadding: 16
                        spacing: 16
                        Column {
                            visible: card.modelData.apps.length > 0
                            spacing: 16
                            Text {
                                text: qsTr("Apps & Windows")
                                font: Theme.fonts.body
                                color: Theme.colors["color/text/primary-2"]
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Column {
                                spacing: 12
                                Repeater {
                                    model: card.modelData.apps
                                    delegate: Row {
                                        required property var modelData
                                        spacing: 8
                                        AppListIconView {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: modelData.name
                                            source: modelData.iconSource
                                            size: 24
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: modelData.name
                                            textFormat: Text.PlainText
                                            maximumLineCount: 1
                                            font: Theme.fonts.body
                                            color: Theme.colors["color/text/primary-2"]
                                        }
                                    }
                                }
                            }
                        }
                        Column {
                            visible: card.modelData.tabs.length > 0
                            spacing: 16
                            Text {
                                text: qsTr("Tabs")
                                font: Theme.fonts.body
                                color: Theme.colors["color/text/primary-2"]
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Column {
                                spacing: 12
                                Repeater {
                                    model: card.modelData.tabs
                                    delegate: Row {
                                        required property var modelData
                                        spacing: 8
                                        AppListIconView {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: modelData.name
                                            source: modelData.iconSource
                                            size: 24
                                        }
                                        Column {
                                            anchors.verticalCenter: parent.verticalCenter
                                            Text {
                                                text: modelData.title
                                                textFormat: Text.PlainText
                                                maximumLineCount: 1
                                                font: Theme.fonts.body
                                                color: Theme.colors["color/text/primary-2"]
                                            }
                                            Text {
                                                text: modelData.domain
                                                textFormat: Text.PlainText
                                                maximumLineCount: 1
                                                font: Theme.fonts.caption
                                                color: Theme.colors["color/text/secondary-2"]
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Column {
                    id: trailing
                    anchors.right: parent.right
                    spacing: 12
                    SettingsPillButton {
                        objectName: "workspaceOpen-" + card.modelData.id
                        visible: card.expanded
                        text: qsTr("Open Workspace")
                        enabled: card.modelData.canOpen === true
                        onClicked: root.library.openWorkspace(card.modelData.id)
                    }
                    T.AbstractButton {
                        id: collapse
                        objectName: "workspaceCollapse-" + card.modelData.id
                        anchors.right: parent.right
                        visible: card.expanded && card.modelData.isEditing !== true
                        width: 29
                        height: 29
                        focusPolicy: Qt.TabFocus
                        hoverEnabled: true
                        Accessible.name: qsTr("Collapse workspace")
                        onClicked: {
                            // The cards are made again by the change: keep what is needed after it.
                            const page = root
                            const id = card.modelData.id
                            const hadFocus = collapse.activeFocus
                            if (hadFocus)
                                page.focusLater("workspaceHeader-" + id)
                            page.library.collapseWorkspace(id)
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: Theme.colors["color/surface/raised-3"]
                            border.width: 1
                            border.color: Theme.colors["color/border/subtle-6"]
                        }
                        contentItem: Item {
                            KitIcon {
                                anchors.centerIn: parent
                                width: 13
                                height: 13
                                name: "symbol:chevron.up"
                                tint: Theme.colors["color/text/primary-2"]
                            }
                        }
                        Loader {
                            active: collapse.hovered
                            sourceComponent: KitToolTip {
                                visible: true
                                text: qsTr("Collapse workspace")
                            }
                        }
                        KitFocusRing {
                            target: collapse
                            radius: height / 2 + 3
                        }
                    }
                }
            }
        }
    }
}
