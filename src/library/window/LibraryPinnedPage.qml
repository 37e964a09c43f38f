import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.LeftPanel

// The Pinned page: the filter chips and the pins of the chosen kind in the user's order, pending
// unpins kept in their place. Rows are dragged to a new place (a dashed line shows where the pin
// lands; Escape cancels while a drag runs) or moved with the Move Up and Move Down actions.
Column {
    id: root

    required property QtObject library
    // The library window's view (for the sidebar's focus).
    property Item window: null
    readonly property QtObject stack: library.pinnedStack
    readonly property alias list: list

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
    // Puts the keyboard focus on the control named `name` once the page has redrawn.
    function focusLater(name) {
        Qt.callLater(() => {
            const item = root.findIn(root, name)
            if (item)
                item.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    LibraryPageEmptyMessage {
        objectName: "pinnedEmpty"
        visible: !root.library.hasPins
        width: root.width
        title: qsTr("No pinned items yet")
        message: qsTr("Pin apps, tabs, windows, or files to keep them close at hand.")
    }

    Row {
        id: chips
        objectName: "pinnedChips"
        visible: root.library.hasPins
        spacing: 10
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Filter pinned items")

        Repeater {
            model: root.library.filters
            delegate: T.AbstractButton {
                id: chip
                required property var modelData
                readonly property bool isSelected: root.library.pinnedFilter === modelData.filter
                objectName: "pinnedChip-" + modelData.filter
                focusPolicy: Qt.TabFocus
                text: modelData.title
                implicitWidth: chipLabel.implicitWidth + 24
                implicitHeight: chipLabel.implicitHeight + 16
                opacity: Kit.pressedOpacity(pressed)
                Accessible.name: text
                Accessible.selectable: true
                Accessible.selected: isSelected
                onClicked: root.library.selectPinnedFilter(modelData.filter)
                background: Rectangle {
                    radius: height / 2
                    color: chip.isSelected ? Theme.colors["color/surface/light-3"] : Theme.colors["color/surface/raised-3"]
                    border.width: 1
                    border.color: chip.isSelected ? Theme.colors["color/border/strong-2"] : Theme.colors["color/border/subtle-6"]
                }
                contentItem: Text {
                    id: chipLabel
                    text: chip.text
                    font: Theme.fonts.caption
                    color: chip.isSelected ? Theme.colors["color/text/inverse-2"] : Theme.colors["color/text/primary-2"]
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                KitFocusRing {
                    target: chip
                    radius: height / 2 + 3
                }
            }
        }
    }

    LibraryPageEmptyMessage {
        objectName: "pinnedCategoryEmpty"
        visible: root.library.hasPins && root.stack.rowCount === 0
        width: root.width
        title: qsTr("No pinned items in this category.")
        message: qsTr("Choose another category to see your pinned items.")
    }

    Item {
        id: list
        objectName: "pinnedList"
        visible: root.stack.rowCount > 0
        width: root.width
        height: root.stack.listHeight

        // Escape belongs to the drag only while one runs (taken before any control of the window
        // sees it); otherwise it reaches the window.
        WindowEventMonitor {
            objectName: "pinnedDragEscape"
            enabled: root.stack.isDragging
            onEscapePressed: root.stack.escape()
        }

        // The two heights of a row, from the fonts of its texts (the title alone in the larger
        // font, or the title over the subtitle): the stack lays every row out with them.
        Text { id: titleAlone; visible: false; text: "Ag"; font: Theme.fonts.title3 }
        Text { id: titleOver; visible: false; text: "Ag"; font: Theme.fonts.body }
        Text { id: subtitleUnder; visible: false; text: "Ag"; font: Theme.fonts.caption }
        readonly property var metrics: [Math.max(24, titleAlone.implicitHeight),
                                        Math.max(24, titleOver.implicitHeight + subtitleUnder.implicitHeight),
                                        16, width]
        onMetricsChanged: root.stack.setRowMetrics(metrics[0], metrics[1], metrics[2], metrics[3])
        Component.onCompleted: root.stack.setRowMetrics(metrics[0], metrics[1], metrics[2], metrics[3])

        // Only the rows in the visible part of the page are made, with room for more above and
        // below (the range moves in steps of 200 points, so that scrolling remakes rows seldom);
        // the dragged row and the row with the keyboard focus stay made wherever they are.
        readonly property Item scroller: root.window ? root.window.scroller : null
        readonly property real viewTop: scroller ? scroller.contentY - root.window.page.y - root.y - list.y : 0
        readonly property real madeTop: scroller ? Math.floor(viewTop / 200) * 200 - 200 : -Infinity
        readonly property real madeBottom: scroller ? (Math.floor((viewTop + scroller.height) / 200) + 1) * 200 + 200
                                                    : Infinity
        // Read through properties that change only with the row, not with every step of a drag.
        readonly property string dragID: root.stack.dragID
        readonly property string focusedID: {
            for (let item = root.Window.activeFocusItem; item; item = item.parent) {
                if (item.parent === list && item.entry !== undefined)
                    return item.entry.id || ""
            }
            return ""
        }

        // A row follows its pin by id, so it keeps its hover, menu and focus while the pins
        // change around it.
        Repeater {
            model: KeyedRowList {
                rows: {
                    root.stack.layoutRevision
                    root.library.hasPins
                    return root.library.pinnedRowsWithin(list.madeTop, list.madeBottom,
                                                         [list.dragID, list.focusedID])
                }
            }
            delegate: LibraryPinnedRow {
                required property var row
                page: root
                entry: row
                width: list.width
                y: row.top
                layoutHeight: row.rowHeight
            }
        }

        // Where the dragged pin will land: a dashed line in the middle of the gap.
        Canvas {
            id: insertionLine
            objectName: "pinnedInsertionLine"
            visible: root.stack.hasInsertion
            y: root.stack.insertionY - 1
            width: parent.width
            height: 2
            z: 2
            Accessible.ignored: true
            readonly property color stroke: Theme.colors["color/border/subtle-6"]
            onStrokeChanged: requestPaint()
            onWidthChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.clearRect(0, 0, width, height)
                ctx.strokeStyle = stroke
                ctx.lineWidth = 2
                ctx.setLineDash([1.5, 1])
                ctx.beginPath()
                ctx.moveTo(0, 1)
                ctx.lineTo(width, 1)
                ctx.stroke()
            }
        }
    }
}
