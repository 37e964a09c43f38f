import QtQuick
import Brenlux.Ui

// The heatmap block of the overview page's Activity card: the cut-down grid of days (hidden
// from accessibility), then a line with the first and the last month. Rows that end today are
// placed by the heatmap layout; rows from the start stand in a column of rows of 7 x 7 cells
// spread across the width, at least 2 apart.
Column {
    id: root

    // A LibraryOverviewHeatmap.
    required property QtObject heatmap

    // Cell colours by level (ActivityLevel); a place outside the shown days stays clear.
    function cellColour(level) {
        const token = level === undefined ? "" : heatmap.levelToken(level)
        return token.length > 0 ? Theme.colors[token] : "transparent"
    }

    spacing: 8

    Item {
        id: placedGrid
        objectName: "overviewPlacedGrid"
        visible: root.heatmap.fromEnd
        width: root.width
        // Each answer of the layout is asked again for a new width or a new layout.
        height: {
            root.heatmap.layoutRevision
            return visible ? root.heatmap.gridHeight(width) : 0
        }
        Accessible.ignored: true

        Repeater {
            model: root.heatmap.fromEnd ? root.heatmap.rowCount * root.heatmap.columns : 0
            delegate: Rectangle {
                required property int index
                readonly property point origin: {
                    root.heatmap.layoutRevision
                    return root.heatmap.cellOrigin(index, placedGrid.width)
                }
                readonly property var row: root.heatmap.rows[Math.floor(index / root.heatmap.columns)]
                objectName: "overviewCell"
                x: origin.x
                y: origin.y
                width: {
                    root.heatmap.layoutRevision
                    return root.heatmap.cellSize(placedGrid.width)
                }
                height: width
                radius: 2
                color: root.cellColour(row[index % root.heatmap.columns])
            }
        }
    }

    Column {
        objectName: "overviewStackedGrid"
        visible: !root.heatmap.fromEnd
        width: root.width
        spacing: 4
        Accessible.ignored: true

        Repeater {
            model: root.heatmap.fromEnd ? [] : root.heatmap.rows
            delegate: Item {
                id: gridRow
                required property var modelData
                readonly property int count: modelData.length
                readonly property real natural: 7 * count + 2 * Math.max(0, count - 1)
                readonly property real gap: count > 1 ? (width - 7 * count) / (count - 1) : 0
                objectName: "overviewRow"
                x: (root.width - width) / 2
                width: count > 1 ? Math.max(root.width, natural) : 7 * count
                height: 7

                Repeater {
                    model: gridRow.modelData
                    delegate: Rectangle {
                        required property int index
                        required property var modelData
                        objectName: "overviewCell"
                        x: index * (7 + gridRow.gap)
                        width: 7
                        height: 7
                        radius: 2
                        color: root.cellColour(modelData)
                    }
                }
            }
        }
    }

    Item {
        width: root.width
        height: Math.max(firstMonth.implicitHeight, lastMonth.implicitHeight)

        Text {
            id: firstMonth
            objectName: "overviewFirstMonth"
            width: Math.min(implicitWidth, Math.max(0, parent.width - lastMonth.implicitWidth - 8))
            text: root.heatmap.firstMonth
            elide: Text.ElideRight
            font: Theme.fonts.caption
            color: Theme.colors["color/text/primary-2"]
        }
        Text {
            id: lastMonth
            objectName: "overviewLastMonth"
            anchors.right: parent.right
            text: root.heatmap.lastMonth
            font: Theme.fonts.caption
            color: Theme.colors["color/text/primary-2"]
        }
    }
}
