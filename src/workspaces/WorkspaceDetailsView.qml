import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// One workspace: the header, then either its two groups ("Apps & Windows" and "Tabs", at most
// four tabs until more are asked for) or, at the app level, that app's tabs in the workspace.
ColumnLayout {
    id: root

    required property QtObject leftPanelModel
    // The panel's view data, for its layout animation.
    property QtObject panelData: null
    readonly property alias viewData: screenData
    readonly property bool animates: panelData ? panelData.animates : false
    readonly property int duration: panelData ? panelData.springDuration : 0
    readonly property var easing: panelData ? panelData.springEasing : undefined

    spacing: 16

    WorkspaceViewData {
        id: screenData
        model: root.leftPanelModel
    }

    WorkspaceHeader {
        Layout.fillWidth: true
        viewData: screenData
    }

    PanelEmptyState {
        objectName: "workspaceNoResults"
        visible: screenData.showsNoResults
        Layout.fillWidth: true
        Layout.fillHeight: true
        title: qsTr("No results found")
        message: qsTr("Try another search or check your filters.")
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: !screenData.showsNoResults

        // The details level.
        Flickable {
            id: groupsFlick
            objectName: "workspaceGroups"
            anchors.fill: parent
            visible: screenData.screen === "workspaceDetails"
            contentHeight: groups.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ColumnLayout {
                id: groups
                width: groupsFlick.width
                spacing: 16

                WorkspaceGroup {
                    objectName: "appsGroup"
                    Layout.fillWidth: true
                    visible: screenData.apps.length > 0
                    title: qsTr("Apps & Windows")
                    countText: screenData.appCountText
                    isCollapsed: screenData.appsCollapsed
                    animates: root.animates
                    duration: root.duration
                    easing: root.easing
                    onToggle: screenData.toggleGroup(0)

                    Repeater {
                        model: screenData.apps
                        WorkspaceAppRow {
                            required property var modelData
                            objectName: "workspaceApp:" + modelData.id
                            Layout.fillWidth: true
                            app: modelData
                            onOpen: screenData.openApp(modelData.id)
                        }
                    }
                }

                WorkspaceGroup {
                    objectName: "tabsGroup"
                    Layout.fillWidth: true
                    visible: screenData.tabs.length > 0
                    title: qsTr("Tabs")
                    countText: screenData.tabCountText
                    isCollapsed: screenData.tabsCollapsed
                    animates: root.animates
                    duration: root.duration
                    easing: root.easing
                    onToggle: screenData.toggleGroup(1)

                    Repeater {
                        model: screenData.screen === "workspaceDetails" ? screenData.tabs : []
                        WorkspaceTabRow {
                            required property var modelData
                            objectName: "workspaceTab:" + modelData.id
                            Layout.fillWidth: true
                            tab: modelData
                        }
                    }
                    MoreItemsButton {
                        objectName: "moreTabs"
                        Layout.fillWidth: true
                        visible: screenData.hiddenTabs > 0
                        hidden: screenData.hiddenTabs
                        onExpand: screenData.showAllTabs()
                    }
                }
            }
        }

        // The app level.
        Item {
            objectName: "workspaceAppTabs"
            anchors.fill: parent
            visible: screenData.screen === "workspaceApp"
            Accessible.role: Accessible.List
            Accessible.name: qsTr("%1 tabs in %2").arg(screenData.app.name || "").arg(screenData.workspace.name || "")

            Flickable {
                id: appFlick
                anchors.fill: parent
                contentHeight: appColumn.implicitHeight + 2 + 32
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: appColumn
                    y: 1
                    width: appFlick.width
                    spacing: 10
                    Repeater {
                        model: screenData.screen === "workspaceApp" ? screenData.tabs : []
                        CompactTabRow {
                            required property var modelData
                            objectName: "appTab:" + modelData.id
                            width: appColumn.width
                            tab: modelData
                        }
                    }
                }
            }
            PanelListFade {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 32
            }
        }
    }
}
