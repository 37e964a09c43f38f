import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// The wizard's "Choose Items" step: every candidate app and tab with its own check box, in two
// collapsible groups; the tabs at most four until more are asked for.
ColumnLayout {
    id: root

    required property WorkspaceViewData viewData
    property bool animates: false
    property int duration: 0
    property var easing
    // View state, new each time the step shows.
    property bool appsCollapsed: false
    property bool tabsCollapsed: false
    property bool showsAllTabs: false
    readonly property int tabCount: viewData.candidateTabs.length
    readonly property int shownTabs: showsAllTabs || tabCount < 5 ? tabCount : 4

    spacing: 12

    Column {
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            width: parent.width
            Text {
                text: qsTr("Choose items")
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Text {
                objectName: "selectedCount"
                text: root.viewData.selectedText
                font: Theme.fonts.body
                color: Theme.colors["color/text/secondary-5"]
            }
        }
        Text {
            text: qsTr("Running apps")
            font: Theme.fonts.footnote
            color: Theme.colors["color/text/secondary-5"]
        }
    }
    Flickable {
        id: flick
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentHeight: groups.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: groups
            width: flick.width
            spacing: 16

            WorkspaceGroup {
                objectName: "candidateAppsGroup"
                Layout.fillWidth: true
                visible: root.viewData.candidateApps.length > 0
                title: qsTr("Apps & Windows")
                countText: root.viewData.candidateAppCountText
                isCollapsed: root.appsCollapsed
                animates: root.animates
                duration: root.duration
                easing: root.easing
                onToggle: root.appsCollapsed = !root.appsCollapsed

                Repeater {
                    model: root.viewData.candidateApps
                    CandidateAppRow {
                        required property var modelData
                        objectName: "candidateApp:" + modelData.id
                        Layout.fillWidth: true
                        app: modelData
                        hasCheckBox: true
                        isChecked: root.viewData.selected["app:" + modelData.id] === true
                        onToggle: root.viewData.toggleDraftApp(modelData.id)
                    }
                }
            }
            WorkspaceGroup {
                objectName: "candidateTabsGroup"
                Layout.fillWidth: true
                visible: root.tabCount > 0
                title: qsTr("Tabs")
                countText: root.viewData.candidateTabCountText
                isCollapsed: root.tabsCollapsed
                animates: root.animates
                duration: root.duration
                easing: root.easing
                onToggle: root.tabsCollapsed = !root.tabsCollapsed

                Repeater {
                    model: root.viewData.candidateTabs.slice(0, root.shownTabs)
                    CandidateTabRow {
                        required property var modelData
                        objectName: "candidateTab:" + modelData.id
                        Layout.fillWidth: true
                        tab: modelData
                        hasCheckBox: true
                        isChecked: root.viewData.selected["tab:" + modelData.id] === true
                        onToggle: root.viewData.toggleDraftTab(modelData.id)
                    }
                }
                MoreItemsButton {
                    objectName: "moreCandidateTabs"
                    Layout.fillWidth: true
                    visible: root.shownTabs < root.tabCount
                    hidden: root.tabCount - root.shownTabs
                    onExpand: root.showsAllTabs = true
                }
            }
        }
    }
    CreationListButtons {
        Layout.fillWidth: true
        viewData: root.viewData
    }
}
