import QtQuick
import Brenlux.Ui

// The Activity page's heatmap: the days, each at its own row and column, over the month names.
// A day with details shows them in a panel 18 below the block's bottom-left corner while the
// pointer is on it (and a moment after it leaves), while the pointer is on the panel, or while
// the day has the keyboard focus, until Escape. The panel lies over what follows the section.
Item {
    id: root

    // A LibraryActivityHeatmap.
    required property QtObject heatmap
    readonly property alias grid: grid
    readonly property alias panel: panelLoader

    // The day cell that has the keyboard focus, or null.
    property Item focusedDay: null
    // After a day lost the focus: whether another day of the grid took it (a move between days
    // keeps the panel's state) or the focus left the heatmap.
    function focusMoved() {
        const item = root.Window.activeFocusItem
        if (item && item.parent === grid)
            return
        root.focusedDay = null
        root.heatmap.focusLeft()
    }

    implicitHeight: block.height
    // A new section starts with nothing hovered, focused or dismissed.
    Component.onCompleted: heatmap.clearHover()

    Column {
        id: block
        width: root.width
        spacing: 8

        Item {
            id: grid
            objectName: "activityGrid"
            width: parent.width
            // Each answer of the layout is asked again for a new width or a new layout.
            height: {
                root.heatmap.layoutRevision
                return root.heatmap.gridHeight(width)
            }
            readonly property real cell: {
                root.heatmap.layoutRevision
                return root.heatmap.cellSize(width)
            }
            Accessible.role: Accessible.Table
            Accessible.name: qsTr("Activity heatmap")

            // The pointer over the grid; the days are found by their place.
            HoverHandler {
                id: pointer
                onPointChanged: {
                    if (pointer.hovered)
                        root.heatmap.pointerMoved(pointer.point.position.x, pointer.point.position.y, grid.width)
                }
                onHoveredChanged: {
                    if (!pointer.hovered)
                        root.heatmap.pointerLeft()
                }
            }

            Repeater {
                model: root.heatmap.cells
                delegate: Rectangle {
                    id: cell
                    required property var modelData
                    readonly property point origin: {
                        root.heatmap.layoutRevision
                        return root.heatmap.cellOrigin(modelData.row, modelData.column, grid.width)
                    }
                    objectName: "activityDay-" + modelData.row + "-" + modelData.column
                    x: origin.x
                    y: origin.y
                    width: grid.cell
                    height: grid.cell
                    radius: 2
                    // A place outside the shown days stays clear but keeps its place.
                    color: modelData.token.length > 0 ? Theme.colors[modelData.token] : "transparent"
                    // Only a day with details takes the keyboard focus (never from a click).
                    activeFocusOnTab: modelData.isDay
                    Accessible.ignored: !modelData.isDay
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Accessible.description: qsTr("Shows the day's activity details")
                    onActiveFocusChanged: {
                        if (activeFocus) {
                            root.focusedDay = cell
                            root.heatmap.dayFocused(modelData.row, modelData.column)
                        } else if (root.focusedDay === cell) {
                            Qt.callLater(root.focusMoved)
                        }
                    }
                }
            }

            Rectangle {
                objectName: "activityDayFocusRing"
                visible: root.focusedDay !== null
                x: visible ? root.focusedDay.x - 2 : 0
                y: visible ? root.focusedDay.y - 2 : 0
                width: grid.cell + 4
                height: grid.cell + 4
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: Theme.colors["color/effect/focus-ring"]
                Accessible.ignored: true
            }
        }

        // Month names over their columns' left edges, as the grid scales.
        Item {
            id: labels
            objectName: "activityMonthLabels"
            visible: root.heatmap.monthLabels.length > 0
            width: parent.width
            height: 14
            Accessible.ignored: true
            Repeater {
                model: root.heatmap.monthLabels
                delegate: Text {
                    required property var modelData
                    objectName: "activityMonth-" + modelData.label
                    x: {
                        root.heatmap.layoutRevision
                        return root.heatmap.cellOrigin(0, modelData.column, labels.width).x
                    }
                    text: modelData.label
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/primary-2"]
                }
            }
        }
        // Without placed labels: the month names spread over the width, at least 2 apart.
        Row {
            id: spread
            objectName: "activityMonths"
            visible: !labels.visible && root.heatmap.months.length > 0
            width: parent.width
            spacing: {
                let texts = 0
                for (let i = 0; i < spreadNames.count; ++i)
                    texts += spreadNames.itemAt(i) ? spreadNames.itemAt(i).implicitWidth : 0
                return Math.max(2, (width - texts) / Math.max(1, spreadNames.count - 1))
            }
            Accessible.ignored: true
            Repeater {
                id: spreadNames
                model: root.heatmap.months
                delegate: Text {
                    required property var modelData
                    text: modelData
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/primary-2"]
                }
            }
        }
    }

    // The day panel: its top-left corner 18 below the block's bottom-left corner, whichever day
    // it shows; it takes no room and lies over what follows.
    Loader {
        id: panelLoader
        objectName: "activityDayPanelLoader"
        active: root.heatmap.showsDetail
        x: 0
        y: block.height + 18
        sourceComponent: ActivityDayDetailPanel {
            id: panel
            detail: root.heatmap.detail
            onDismiss: root.heatmap.dismiss()
            onHoveredChanged: hovered ? root.heatmap.panelEntered() : root.heatmap.panelLeft()
            // A panel that goes away under the pointer is left.
            Component.onDestruction: {
                if (panel.hovered)
                    root.heatmap.panelLeft()
            }
        }
    }
}
