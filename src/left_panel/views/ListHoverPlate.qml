import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The hover plate of one list: a tracker laid over the list's content, moving with it, resolves
// the pointer the list reports (`report`, `exit`: a hover handler on the list sees it over every
// row and button, where an item laid over them would take their hover away), and a single
// plate, cut at the list's edges, sits behind the row under it. Rows with
// an action are the targets: enabled items whose objectName starts with "resultRow:" and whose
// `hasAction` is true. The plate jumps from row to row, never animated, and is gone during a drag
// until the pointer moves again. It shows only while the panel is presented and the list's
// showing is the current one.
Item {
    id: root

    required property Flickable list
    property LeftPanelViewData viewData: null
    // The showing the list was made for.
    property real session: -1
    readonly property bool shown: viewData === null || (viewData.isPresented && viewData.sessionNumber === session)
    readonly property AppHoverPointer pointer: AppHoverPointer {}
    readonly property var plate: target()
    readonly property string hoveredID: plate.id !== undefined ? plate.id : ""

    objectName: "hoverPlateLayer"
    parent: list.contentItem
    z: -1
    x: tracker.x
    y: tracker.y
    width: tracker.width
    height: tracker.height
    enabled: false
    Accessible.ignored: true

    function rows(item, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child === root || child === tracker || !child.visible)
                continue
            if (child.objectName.startsWith("resultRow:")) {
                if (child.enabled && child.hasAction) {
                    const at = child.mapToItem(tracker, 0, 0)
                    found.push({ id: child.objectName.substring(10), x: at.x, y: at.y,
                                 width: child.width, height: child.height })
                }
            } else {
                rows(child, found)
            }
        }
        return found
    }
    function target() {
        // Read again when the pointer or the content moves.
        pointer.location; pointer.hasLocation; list.contentHeight; list.contentY
        return shown && pointer.hasLocation ? tracker.plate(rows(list.contentItem, [])) : ({})
    }

    function report(scenePoint) { tracker.report(scenePoint) }
    function exit() { tracker.exit() }

    AppHoverPointerTracker {
        id: tracker
        objectName: "hoverTracker"
        parent: root.list.contentItem
        z: -2
        // The list's area reaches as far beyond the rows as their plates (the panel's content
        // clip leaves room for them), so that a row in full view gets its whole plate.
        x: -8
        y: -6
        width: Math.max(root.list.width, root.list.contentWidth) + 16
        height: Math.max(root.list.height, root.list.contentHeight) + 12
        pointer: root.pointer
        visibleArea: Qt.rect(root.list.contentX, root.list.contentY, root.list.width + 16, root.list.height + 12)
    }

    HoverPlateFrame {
        objectName: "hoverPlate"
        plate: root.plate
    }

    Component.onCompleted: session = viewData ? viewData.sessionNumber : -1
    Component.onDestruction: pointer.invalidate()
}
