import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Panels
import Brenlux.LeftPanel

// The left panel's content: the surface sized to the height the model asks for (never taller
// than the window, centred), with the search field and the section chips, the screen of the
// model's display, and the footer. A new screen fades in over the old one, which takes no
// clicks while it fades out.
Item {
    id: root

    required property QtObject leftPanelModel

    readonly property alias viewData: viewData
    // The rectangle the surface occupies, in the window.
    readonly property rect panelBounds: Qt.rect(0, surfaceFrame.y, width, surfaceFrame.height)
    // The same in window coordinates, where drags to pin are released.
    readonly property rect windowPanelBounds: {
        const origin = root.mapToItem(null, 0, surfaceFrame.y)
        return Qt.rect(origin.x, origin.y, width, surfaceFrame.height)
    }
    property Item currentScreen: null

    // Escape from a focused row or chip reaches the model as from the field.
    Keys.onEscapePressed: viewData.escape()

    LeftPanelViewData {
        id: viewData
        model: root.leftPanelModel
        onScreenLeaving: {
            if (root.currentScreen)
                root.currentScreen.leave()
            root.currentScreen = null
        }
        onDisplayChanged: root.showScreen()
    }

    property bool ready: false

    function showScreen() {
        if (!root.ready)
            return
        if (root.currentScreen && root.currentScreen.viewID === viewData.viewID)
            return
        if (root.currentScreen)
            root.currentScreen.leave()
        root.currentScreen = screenComponent.createObject(screenStack, {
            viewID: viewData.viewID,
            kind: viewData.screen
        })
        root.currentScreen.enter()
    }
    Component.onCompleted: {
        ready = true
        showScreen()
    }

    property real surfaceHeight: Math.max(0, Math.min(height, viewData.panelHeight))
    Behavior on surfaceHeight {
        enabled: viewData.animates
        NumberAnimation { duration: viewData.springDuration; easing: viewData.springEasing }
    }

    Item {
        id: surfaceFrame
        objectName: "leftPanelSurface"
        width: root.width
        height: root.surfaceHeight
        y: (root.height - height) / 2

        PanelSurface {
            side: 0

            ColumnLayout {
                anchors.fill: parent
                spacing: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    PanelSearchField {
                        id: searchField
                        objectName: "leftPanelSearch"
                        Layout.fillWidth: true
                        placeholder: qsTr("Search")
                        query: root.leftPanelModel ? root.leftPanelModel.query : ""
                        focusRequest: root.leftPanelModel ? root.leftPanelModel.searchFocusRequest : 0
                        onQueryEdited: text => viewData.editQuery(text)
                        onClearRequested: viewData.editQuery("")
                        onEscapeRequested: viewData.escape()
                    }

                    Row {
                        id: chips
                        objectName: "sectionChips"
                        Layout.fillWidth: true
                        // 10 points apart, closer where the titles' font would push the last
                        // chip past the content edge.
                        spacing: Math.max(4, Math.min(10, Math.floor((width - chipsWidth) / 3 * 4) / 4))
                        readonly property real chipsWidth: {
                            let total = 0
                            for (let i = 0; i < chipRepeater.count; ++i) {
                                const chip = chipRepeater.itemAt(i)
                                total += chip ? chip.implicitWidth : 0
                            }
                            return total
                        }
                        visible: opacity > 0
                        opacity: viewData.chipsHidden ? 0 : 1
                        Behavior on opacity {
                            enabled: viewData.animates
                            NumberAnimation { duration: viewData.springDuration; easing: viewData.springEasing }
                        }

                        Repeater {
                            id: chipRepeater
                            model: [qsTr("All"), qsTr("Recents"), qsTr("Pinned"), qsTr("Workspaces")]

                            SectionChip {
                                required property string modelData
                                required property int index
                                title: modelData
                                section: index
                                selectedSection: root.leftPanelModel ? root.leftPanelModel.section : 0
                                onChosen: section => viewData.selectSection(section)
                            }
                        }
                    }
                }

                // The screens, clipped 8 points wider and 6 taller than the area so that the
                // row plates show whole.
                Item {
                    id: contentArea
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 0

                    Item {
                        x: -8
                        y: -6
                        width: parent.width + 16
                        height: parent.height + 12
                        clip: true

                        Item {
                            id: screenStack
                            x: 8
                            y: 6
                            width: contentArea.width
                            height: contentArea.height
                        }
                    }

                    // The "New Workspace" pill over the content, above the footer's add
                    // button; a click elsewhere in the panel puts it away.
                    NewWorkspacePill {
                        id: newWorkspacePill
                        objectName: "newWorkspacePill"
                        readonly property bool shown: root.leftPanelModel ? root.leftPanelModel.isNewWorkspacePillShown : false
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        opacity: shown ? 1 : 0
                        visible: opacity > 0
                        enabled: shown
                        Behavior on opacity {
                            enabled: viewData.animates
                            NumberAnimation { duration: viewData.springDuration; easing: viewData.springEasing }
                        }
                        onClicked: viewData.startWorkspaceCreation()

                        PanelOutsideClickDismissal {
                            anchors.fill: parent
                            enabled: newWorkspacePill.shown
                            visible: newWorkspacePill.shown
                            onOutsideClick: viewData.dismissNewWorkspacePill()
                        }
                    }
                }

                PanelFooter {
                    Layout.fillWidth: true
                    isAddAvailable: viewData.canCreateWorkspace
                        || (root.leftPanelModel ? root.leftPanelModel.isNewWorkspacePillShown : false)
                    addLabel: qsTr("Add")
                    isAddOpen: newWorkspacePill.shown
                    showsOpenWorkspace: viewData.showsOpenWorkspace
                    hasOpenWorkspace: viewData.hasOpenWorkspace
                    onOpenWorkspace: viewData.openCurrentWorkspace()
                    onSettings: viewData.openSettings()
                    onLibrary: viewData.openLibrary()
                    onAdd: viewData.toggleNewWorkspacePill()
                }
            }
        }
    }

    Component {
        id: screenComponent

        Item {
            id: screen

            property var viewID
            property string kind
            property bool outgoing: false
            readonly property bool hasPlates: ["all", "appExpanded", "results", "pinned", "recents"].indexOf(kind) >= 0

            objectName: "screen:" + kind
            width: screenStack.width
            height: screenStack.height
            opacity: 0
            enabled: !outgoing
            Accessible.ignored: outgoing

            NumberAnimation {
                id: fade
                target: screen
                property: "opacity"
                duration: viewData.springDuration
                easing: viewData.springEasing
                onFinished: {
                    if (screen.outgoing)
                        screen.destroy()
                }
            }

            function enter() {
                if (viewData.animates) {
                    fade.from = 0
                    fade.to = 1
                    fade.start()
                } else {
                    opacity = 1
                }
            }

            // Keeps what the screen shows now and fades it out.
            function leave() {
                if (outgoing)
                    return
                if (loader.item && loader.item.freeze)
                    loader.item.freeze()
                outgoing = true
                z = -1
                fade.stop()
                if (viewData.animates) {
                    fade.from = opacity
                    fade.to = 0
                    fade.start()
                } else {
                    destroy()
                }
            }

            // The workspace screens are the workspaces' views, handed over by the layer above.
            Loader {
                id: loader
                anchors.fill: parent
                Component.onCompleted: {
                    switch (screen.kind) {
                    case "all":
                    case "appExpanded":
                        sourceComponent = allAppsScreen
                        break
                    case "results":
                    case "pinned":
                        sourceComponent = resultScreen
                        break
                    case "recents":
                        sourceComponent = recentsScreen
                        break
                    case "workspaces":
                        showWorkspaceView(LeftPanelWorkspaceViews.list)
                        break
                    case "workspaceDetails":
                    case "workspaceApp":
                        showWorkspaceView(LeftPanelWorkspaceViews.details)
                        break
                    case "workspaceCreation":
                        showWorkspaceView(LeftPanelWorkspaceViews.creation)
                        break
                    default:
                        sourceComponent = emptyScreen
                    }
                }
                function showWorkspaceView(source) {
                    if (source !== "")
                        setSource(source, { leftPanelModel: root.leftPanelModel, panelData: root.viewData })
                }
            }
        }
    }

    Component {
        id: allAppsScreen

        AllAppsScreen {
            viewData: root.viewData
            panelBounds: root.windowPanelBounds
            selectedRowID: root.leftPanelModel ? root.leftPanelModel.selectedRowID : ""
        }
    }

    Component {
        id: resultScreen

        SearchResultList {
            id: shownResults
            property var frozen
            function freeze() { frozen = viewData.frozenResults() }
            viewData: root.viewData
            rows: frozen !== undefined ? frozen : viewData.results
            selectedRowID: root.leftPanelModel ? root.leftPanelModel.selectedRowID : ""
            panelBounds: root.windowPanelBounds
            Connections {
                target: root.viewData
                function onListsToTop() {
                    if (shownResults.frozen === undefined)
                        shownResults.toTop()
                }
            }
        }
    }

    Component {
        id: recentsScreen

        RecentsList {
            id: shownRecents
            property var frozen
            function freeze() { frozen = viewData.recents }
            viewData: root.viewData
            rows: frozen !== undefined ? frozen : viewData.recents
            selectedRowID: root.leftPanelModel ? root.leftPanelModel.selectedRowID : ""
            panelBounds: root.windowPanelBounds
            Connections {
                target: root.viewData
                function onListsToTop() {
                    if (shownRecents.frozen === undefined)
                        shownRecents.toTop()
                }
            }
        }
    }

    Component {
        id: emptyScreen

        Item {
            property string frozenTitle: viewData.emptyTitle
            property string frozenMessage: viewData.emptyMessage
            function freeze() {
                frozenTitle = frozenTitle
                frozenMessage = frozenMessage
            }

            PanelEmptyState {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: parent.frozenTitle.length > 0
                title: parent.frozenTitle
                message: parent.frozenMessage
            }
        }
    }
}
