import QtQuick
import Brenlux.Ui

// The Activity page: the history length at the top right, the streak, week and productive-day
// tiles, the grid of days, and the breakdown, top apps, top workspaces and recent days.
Column {
    id: root

    required property QtObject library
    property Item window: null
    readonly property var page: library.activityPage
    readonly property bool hasActivity: page.hasActivity === true

    spacing: 18

    LibraryPageEmptyMessage {
        objectName: "activityEmpty"
        visible: !root.hasActivity
        width: root.width
        title: qsTr("No activity recorded")
        message: qsTr("Activity will appear here once you start using supported apps and services.")
    }

    Item {
        visible: root.hasActivity
        width: root.width
        height: history.implicitHeight
        LibraryTimePill {
            id: history
            objectName: "activityHistory"
            anchors.right: parent.right
            available: root.page.historyAvailable === true
            rangeTitle: root.page.historyTitle || ""
            onClicked: root.library.showHistoryMenu(history)
        }
    }

    component Tile: Rectangle {
        default property alias content: body.data
        property real spacing: 16
        implicitHeight: body.implicitHeight + 24
        radius: 16
        color: Theme.colors["color/surface/base"]
        Column {
            id: body
            x: 12
            y: 12
            width: parent.width - 24
            spacing: parent.spacing
        }
    }
    component ListTile: Tile {
        id: listTile
        property string title
        property var rows: []
        property bool dot: false
        Text {
            text: listTile.title
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            width: parent.width
            spacing: 12
            Repeater {
                model: listTile.rows
                delegate: Item {
                    required property var modelData
                    width: parent.width
                    height: rowTitle.implicitHeight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.title + ", " + modelData.time
                    Text {
                        id: rowTitle
                        width: parent.width - rowTime.implicitWidth - (listTile.dot ? 24 : 8)
                        text: modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.fonts.callout
                        color: Theme.colors["color/text/primary-2"]
                        Accessible.ignored: true
                    }
                    Rectangle {
                        visible: listTile.dot
                        anchors.verticalCenter: parent.verticalCenter
                        x: rowTitle.x + Math.min(rowTitle.implicitWidth, rowTitle.width) + 10
                        width: 4
                        height: 4
                        radius: 2
                        color: Theme.colors["color/surface/raised-8"]
                        Accessible.ignored: true
                    }
                    Text {
                        id: rowTime
                        anchors.right: parent.right
                        text: modelData.time
                        font: Theme.fonts.callout
                        color: Theme.colors[modelData.tone]
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    Column {
        visible: root.hasActivity
        width: root.width
        spacing: 32

        Row {
            id: stats
            objectName: "activityStats"
            width: parent.width
            spacing: 12
            readonly property var tiles: root.page.stats || []
            Repeater {
                model: stats.tiles
                delegate: Tile {
                    required property var modelData
                    objectName: "activityStat-" + modelData.title
                    width: (stats.width - 12 * (stats.tiles.length - 1)) / Math.max(1, stats.tiles.length)
                    height: statsHeight.height
                    spacing: 10
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.title + ", " + modelData.value
                    Text {
                        text: modelData.title
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary"]
                    }
                    Text {
                        text: modelData.value
                        font: Theme.fonts.title2
                        color: Theme.colors["color/text/primary-2"]
                    }
                }
            }
            Tile {
                id: statsHeight
                visible: false
                width: 0
                Text { text: "X"; font: Theme.fonts.caption }
                Text { text: "X"; font: Theme.fonts.title2 }
            }
        }

        // Drawn above the tiles below, so that the day panel lies over them.
        ActivityHeatmapSection {
            objectName: "activityHeatmapSection"
            z: 1
            width: parent.width
            heatmap: root.library.activityHeatmap
        }

        Column {
            width: parent.width
            spacing: 12
            Row {
                width: parent.width
                spacing: 12
                ListTile {
                    id: breakdown
                    width: (parent.width - 12) / 2
                    height: Math.max(implicitHeight, topApps.implicitHeight)
                    title: qsTr("Activity Breakdown")
                    rows: root.page.breakdown || []
                }
                ListTile {
                    id: topApps
                    width: (parent.width - 12) / 2
                    height: Math.max(implicitHeight, breakdown.implicitHeight)
                    title: qsTr("Top Apps")
                    rows: root.page.topApps || []
                }
            }
            Row {
                width: parent.width
                spacing: 12
                ListTile {
                    id: topWorkspaces
                    width: parent.width - 12 - recent.width
                    height: Math.max(implicitHeight, recent.implicitHeight)
                    title: qsTr("Top Workspaces")
                    rows: root.page.topWorkspaces || []
                }
                ListTile {
                    id: recent
                    width: Math.min(parent.width / 2, 260)
                    height: Math.max(implicitHeight, topWorkspaces.implicitHeight)
                    title: qsTr("Recent Activity")
                    rows: root.page.recentDays || []
                    dot: true
                }
            }
        }
    }
}
