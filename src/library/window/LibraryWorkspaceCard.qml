import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.LeftPanel

// One saved workspace on the Workspaces page. Collapsed, it shows the name, the item count, the
// Active label, up to six app icons and when it was last opened; its header expands it to list
// the apps and tabs with "Edit", "Open Workspace" and a collapse button. Being edited, it holds
// the editor below its header. Its More button renames or removes the workspace.
Rectangle {
    id: card

    // The Workspaces page (its presenter and focus helpers).
    required property Item page
    // The row of the page's `rows` (see LibraryWorkspacesPresenter).
    property var entry: ({})
    readonly property QtObject workspaces: page.workspaces
    readonly property bool expanded: entry.isExpanded === true
    readonly property bool editing: entry.isEditing === true

    objectName: "workspaceRow-" + entry.id
    height: column.height + 24
    radius: 16
    clip: true
    color: expanded ? Theme.colors["color/surface/base"] : "transparent"
    border.width: expanded ? 0 : 1
    border.color: Theme.colors["color/border/subtle-3"]
    Behavior on height {
        NumberAnimation { duration: card.page.library.animation.duration; easing.type: Easing.InOutQuad }
    }

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 0

        Item {
            id: top
            width: parent.width
            height: Math.max(leading.height, trailing.implicitHeight)

            Column {
                id: leading
                width: parent.width - trailing.width - 12
                spacing: 0

                T.AbstractButton {
                    id: header
                    objectName: "workspaceHeader-" + card.entry.id
                    width: parent.width
                    height: headerContent.implicitHeight
                    enabled: card.entry.hasDetails === true && !card.editing
                    focusPolicy: card.entry.hasDetails === true ? Qt.TabFocus : Qt.NoFocus
                    Accessible.role: card.entry.hasDetails === true ? Accessible.Button : Accessible.StaticText
                    Accessible.name: card.entry.name || ""
                    Accessible.description: card.entry.hasDetails !== true
                                            ? (card.entry.isActive ? qsTr("Active (simulated)") : "")
                                            : (card.editing ? qsTr("Editing") : card.expanded ? qsTr("Expanded") : qsTr("Collapsed"))
                                              + (card.entry.isActive ? qsTr(", Active (simulated)") : "")
                    onClicked: card.workspaces.toggle(card.entry.id)
                    contentItem: Column {
                        id: headerContent
                        spacing: 12
                        Column {
                            spacing: 8
                            Row {
                                spacing: 8
                                Text {
                                    objectName: "workspaceName"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: card.entry.name || ""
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
                                    Accessible.ignored: true
                                }
                                Text {
                                    objectName: "workspaceCount"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: card.entry.countText || ""
                                    font: Theme.fonts.callout
                                    color: card.expanded ? Theme.colors["color/text/secondary-7"]
                                                         : Theme.colors["color/text/secondary-3"]
                                }
                                ActiveWorkspaceLabel {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: card.entry.isActive === true
                                    font: Theme.fonts.callout
                                    dotColor: card.expanded ? Theme.colors["color/surface/muted-2"]
                                                            : Theme.colors["color/text/secondary-3"]
                                }
                            }
                            Row {
                                objectName: "workspaceStrip-" + card.entry.id
                                visible: !card.expanded && (card.entry.strip || []).length > 0
                                spacing: 8
                                Repeater {
                                    model: card.entry.strip || []
                                    delegate: AppListIconView {
                                        required property var modelData
                                        name: modelData.name
                                        source: modelData.iconSource
                                        size: 24
                                    }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: card.entry.more > 0
                                    text: "+" + card.entry.more
                                    font: Theme.fonts.subheadline
                                    color: Theme.colors["color/text/secondary-3"]
                                }
                            }
                        }
                        Text {
                            text: card.entry.lastOpened || ""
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
                    objectName: "workspaceDetails-" + card.entry.id
                    visible: card.expanded && !card.editing
                             && ((card.entry.apps || []).length > 0 || (card.entry.tabs || []).length > 0)
                    width: parent.width
                    topPadding: 16
                    spacing: 16
                    Column {
                        visible: (card.entry.apps || []).length > 0
                        width: parent.width
                        spacing: 16
                        WorkspaceSectionTitle {
                            text: qsTr("Apps & Windows")
                        }
                        Column {
                            width: parent.width
                            spacing: 12
                            Repeater {
                                model: card.entry.apps || []
                                delegate: LibraryWorkspaceAppLabel {
                                    required property var modelData
                                    width: parent.width
                                    app: modelData
                                }
                            }
                        }
                    }
                    Column {
                        visible: (card.entry.tabs || []).length > 0
                        width: parent.width
                        spacing: 16
                        WorkspaceSectionTitle {
                            text: qsTr("Tabs")
                        }
                        Column {
                            width: parent.width
                            spacing: 12
                            Repeater {
                                model: card.entry.tabs || []
                                delegate: LibraryWorkspaceTabLabel {
                                    required property var modelData
                                    width: parent.width
                                    tab: modelData
                                }
                            }
                        }
                    }
                }
            }

            // As tall as the card's top part: the control line at its top, the collapse button
            // at its bottom.
            Item {
                id: trailing
                anchors.right: parent.right
                width: controlLine.width
                height: parent.height
                implicitHeight: controlLine.height + collapseArea.height

                // The control line: "Edit" and "Open Workspace" while expanded, and More. Its
                // width and More's place follow the card's state at once (not at the next
                // layout pass), so the buttons stand in place as soon as the card expands.
                Item {
                    id: controlLine
                    anchors.right: parent.right
                    width: (card.expanded ? actions.width : 0) + more.width
                    height: Math.max(card.expanded ? actions.height : 0, more.height)
                    Row {
                        id: actions
                        visible: card.expanded
                        anchors.verticalCenter: parent.verticalCenter
                        rightPadding: 10
                        spacing: 10
                        SettingsPillButton {
                            id: edit
                            objectName: "workspaceEdit-" + card.entry.id
                            text: qsTr("Edit")
                            enabled: !card.editing
                            fill: card.editing ? Theme.colors["color/surface/light-3"] : Theme.colors["color/surface/raised-3"]
                            Accessible.selected: card.editing
                            onClicked: {
                                const page = card.page
                                page.focusLater(card.workspaces.beginEditing(card.entry.id, edit.activeFocus))
                            }
                            contentItem: Row {
                                spacing: 8
                                KitIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 12
                                    height: 12
                                    name: "icon/pencil"
                                    tint: editLabel.color
                                }
                                Text {
                                    id: editLabel
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTr("Edit")
                                    font: Theme.fonts.caption
                                    color: card.editing ? Theme.colors["color/text/inverse-2"]
                                                        : Theme.colors["color/text/primary-2"]
                                }
                            }
                        }
                        SettingsPillButton {
                            objectName: "workspaceOpen-" + card.entry.id
                            text: qsTr("Open Workspace")
                            enabled: card.entry.canOpen === true
                            onClicked: card.workspaces.open(card.entry.id)
                        }
                    }
                    WorkspaceIconButton {
                        id: more
                        objectName: "workspaceMore-" + card.entry.id
                        x: card.expanded ? actions.width : 0
                        enabled: !card.editing
                        symbol: "icon/ellipsis"
                        Accessible.name: qsTr("More for %1").arg(card.entry.name || "")
                        onClicked: card.workspaces.showMenu(card.entry.id, more)
                    }
                }

                // The collapse button, 12 below the control line.
                Item {
                    id: collapseArea
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: card.expanded && !card.editing
                    width: 29
                    height: visible ? 29 + 12 : 0
                    WorkspaceIconButton {
                        id: collapse
                        objectName: "workspaceCollapse-" + card.entry.id
                        y: 12
                        symbol: "symbol:chevron.up"
                        helpText: qsTr("Collapse workspace")
                        Accessible.name: qsTr("Collapse workspace")
                        onClicked: card.page.focusNow(card.workspaces.collapse(card.entry.id, collapse.activeFocus))
                    }
                }
            }
        }

        // The editor, below the header while the workspace is being edited.
        Loader {
            id: editorLoader
            objectName: "workspaceEditorLoader-" + card.entry.id
            active: card.editing
            visible: active
            width: parent.width
            height: active && item ? item.implicitHeight + 16 : 0
            sourceComponent: LibraryWorkspaceEditor {
                y: 16
                workspaceCard: card
                content: card.entry.editor || ({})
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity {
                    NumberAnimation { duration: card.page.library.animation.duration }
                }
            }
        }
    }

    // A round button showing one image: the More and collapse buttons.
    component WorkspaceIconButton: T.AbstractButton {
        id: button
        property string symbol
        property string helpText
        implicitWidth: 29
        implicitHeight: 29
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        opacity: Kit.pressedOpacity(pressed)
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
                name: button.symbol
                tint: Theme.colors["color/text/primary-2"]
                opacity: button.enabled ? 1 : 0.4
            }
        }
        KitToolTip {
            visible: button.hovered && button.helpText.length > 0
            text: button.helpText
        }
        KitFocusRing {
            target: button
            radius: height / 2
        }
    }

    component WorkspaceSectionTitle: Text {
        font: Theme.fonts.body
        color: Theme.colors["color/text/primary-2"]
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
