import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The hover plate of the apps screen, drawn behind its rows. Its targets come from the same
// places the icon layer draws the icons at: a full-width band 24 points high through each
// actionable app's icon in the list; while an app is expanded, the header's band and, unless the
// strip is being dragged, each actionable strip icon. The screen reports the pointer through
// `report` and `exit` (a hover handler on the screen sees it over every row and button, where
// an item laid over them would take their hover away). The screen's area reaches 8 points beyond it at the sides and 6
// above and below, as far as a row's plate, so that a row in full view gets its whole plate.
Item {
    id: root

    required property Item screen
    required property AppList list
    required property AppIconLayer iconLayer
    required property AppStripScroll scroll
    // The panel is presented and the screen's showing is the current one.
    property bool shown: true
    readonly property AppHoverPointer pointer: AppHoverPointer {}
    readonly property var plate: target()
    readonly property string hoveredID: plate.id !== undefined ? plate.id : ""

    objectName: "appsHoverPlateLayer"
    x: -8
    y: -6
    width: screen.width + 16
    height: screen.height + 12
    enabled: false
    Accessible.ignored: true

    // Targets in the tracker's coordinates, in hit-testing order.
    function targets() {
        const found = []
        const w = screen.width
        if (iconLayer.expandedID.length === 0) {
            // Only rows that are made have a place; in the list's order.
            const ids = list.madeIDs().map(id => ({ id: id, index: list.model.indexOf(id) }))
            ids.sort((a, b) => a.index - b.index)
            for (let i = 0; i < ids.length; ++i) {
                const slot = list.slotItem(ids[i].id)
                if (!slot || !slot.row.actionable)
                    continue
                const centre = list.y + slot.y - list.contentY + slot.height / 2
                found.push({ id: ids[i].id, x: 8, y: centre - 12 + 6, width: w, height: 24 })
            }
            return found
        }
        found.push({ id: iconLayer.expandedID, x: 8, y: 6, width: w, height: 24 })
        if (!scroll.permitsActivation)
            return found
        // The strip icons within the screen's width.
        const others = iconLayer.others
        const near = scroll.iconsNear(others.length, w, 12)
        for (let i = near[0]; i <= near[1]; ++i) {
            if (!others[i].actionable)
                continue
            const centre = iconLayer.stripCentre(others[i].id)
            found.push({ id: others[i].id, x: centre.x - 12 + 8, y: centre.y - 12 + 6, width: 24, height: 24,
                         stripIcon: true })
        }
        return found
    }
    function target() {
        // Read again when the pointer, the rows or the strip move.
        pointer.location; list.contentY; list.slotsVersion; list.count; iconLayer.expandedID; iconLayer.others
        scroll.offset; scroll.permitsActivation; screen.width; screen.height
        return shown && pointer.hasLocation ? tracker.plate(targets()) : ({})
    }

    function report(scenePoint) { tracker.report(scenePoint) }
    function exit() { tracker.exit() }

    AppHoverPointerTracker {
        id: tracker
        objectName: "appsHoverTracker"
        anchors.fill: parent
        pointer: root.pointer
        visibleArea: Qt.rect(0, 0, width, height)
    }

    HoverPlateFrame {
        objectName: "appsHoverPlate"
        plate: root.plate
    }

    Component.onDestruction: pointer.invalidate()
}
