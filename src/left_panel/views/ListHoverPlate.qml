import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The hover plate of one list: a tracker over the list's content (taking no clicks) reports the
// pointer, and a single plate, cut at the list's edges, sits behind the row under it. Rows with
// an action are the targets: enabled items whose objectName starts with "resultRow:" and whose
// `hasAction` is true. The plate jumps from row to row, never animated, and is gone during a drag
// until the pointer moves again.
Item {
    id: root

    required property Flickable list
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
        return pointer.hasLocation ? tracker.plate(rows(list.contentItem, [])) : ({})
    }

    AppHoverPointerTracker {
        id: tracker
        objectName: "hoverTracker"
        parent: root.list.contentItem
        z: 1000
        // The list's area reaches as far beyond the rows as their plates (the panel's content
        // clip leaves room for them), so that a row in full view gets its whole plate.
        x: -8
        y: -6
        width: Math.max(root.list.width, root.list.contentWidth) + 16
        height: Math.max(root.list.height, root.list.contentHeight) + 12
        pointer: root.pointer
        visibleArea: Qt.rect(root.list.contentX, root.list.contentY, root.list.width + 16, root.list.height + 12)

        HoverHandler {
            onPointChanged: {
                if (hovered)
                    tracker.report(point.scenePosition)
            }
            onHoveredChanged: {
                if (!hovered)
                    tracker.exit()
            }
        }
    }

    // The clip frame and the plate inside it, offset so that a cut side is straight.
    Item {
        objectName: "hoverPlate"
        visible: root.plate.id !== undefined
        x: root.plate.clipX || 0
        y: root.plate.clipY || 0
        width: root.plate.clipWidth || 0
        height: root.plate.clipHeight || 0
        clip: true

        Rectangle {
            x: (root.plate.plateX || 0) - (root.plate.clipX || 0)
            y: (root.plate.plateY || 0) - (root.plate.clipY || 0)
            width: root.plate.plateWidth || 0
            height: root.plate.plateHeight || 0
            radius: root.plate.radius || 12
            color: Theme.colors["color/surface/control"]
            border.width: 1
            border.color: Theme.colors["color/border/subtle-2"]
        }
    }

    Component.onDestruction: pointer.invalidate()
}
