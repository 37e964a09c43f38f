import QtQuick
import Brenlux.Ui
import Brenlux.Panels

// A list whose rows the user reorders by dragging a row's grip, by the row's up and down
// buttons, or with the accessibility moves. It owns no data: it reports each finished move
// as `moveRequested(item, index)` and shows whatever order it is handed next. Rows are placed
// one pitch apart, so the dragged row follows the pointer while the others slide aside.
// Escape cancels a drag. `handle` and `row` are components; an instance that declares
// `property var item` or `property var row` receives the item and its row object.
Item {
    id: root

    property alias items: controller.items
    property alias rowHeight: controller.rowHeight
    property alias spacing: controller.spacing
    property real handleSpacing: 12
    // The app's reduce-motion value of the window (the system setting outside the app windows).
    property bool reduceMotion: ReduceMotion.isOn
    // How the rows glide to a new order: 0.18 s easing out, unless `glideNextOrder` asked for
    // another glide for the order handed in next (a reset of the whole list, say).
    readonly property int glideDuration: pendingGlide ? pendingGlide.duration : 180
    readonly property int glideEasing: pendingGlide ? pendingGlide.easing : Easing.OutCubic
    property var pendingGlide: null
    property Component handle: Component { ReorderBarsHandle {} }
    property Component row

    readonly property ReorderController controller: controller

    signal moveRequested(var item, int index)

    implicitWidth: 320
    implicitHeight: controller.contentHeight
    height: controller.contentHeight

    ReorderController {
        id: controller
        enabled: root.enabled
        onMoveRequested: function (item, index) { root.moveRequested(item, index) }
    }

    Component.onDestruction: controller.endDrag(false)

    // The next change of order glides over `duration` ms with `easing` (nothing moves slowly
    // under reduce motion: the rows are placed at once).
    function glideNextOrder(duration, easing) {
        pendingGlide = { duration: duration, easing: easing }
        glideEnd.interval = duration + 50
        glideEnd.restart()
    }
    Timer {
        id: glideEnd
        onTriggered: root.pendingGlide = null
    }

    Rectangle {
        objectName: "dropOutline"
        visible: controller.targetIndex >= 0
        x: -9
        y: controller.outlineY
        width: root.width + 18
        height: root.rowHeight + 14
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
        Accessible.ignored: true
        Behavior on y {
            enabled: !root.reduceMotion
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
    }

    // One row per item, kept when the order changes, so that a moved row glides.
    Repeater {
        model: controller.rows
        delegate: Item {
            id: rowItem

            required property int index
            required property var entry

            // Reading the offsets ties these to every change of the drag.
            readonly property real offset: controller.rowOffsets[index] !== undefined ? controller.rowOffsets[index] : 0
            readonly property bool dragged: { controller.rowOffsets; return controller.isDragged(index) }
            readonly property bool lifted: { controller.rowOffsets; return controller.isLifted(index) }
            readonly property var rowObject: ({
                index: index,
                isLast: index === controller.items.length - 1,
                isLifted: lifted,
                canMoveUp: root.enabled && index > 0,
                canMoveDown: root.enabled && index < controller.items.length - 1,
                moveUp: function () { controller.moveUp(index) },
                moveDown: function () { controller.moveDown(index) }
            })

            objectName: "reorderRow" + index
            width: root.width
            height: root.rowHeight
            y: offset
            z: dragged ? 1 : 0

            Behavior on y {
                enabled: !root.reduceMotion && !(rowItem.dragged && rowItem.lifted)
                NumberAnimation { objectName: "rowGlide"; duration: root.glideDuration; easing.type: root.glideEasing }
            }

            Rectangle {
                objectName: "liftedPlate"
                x: -6
                y: -4
                width: parent.width + 12
                height: parent.height + 8
                radius: 6
                color: Theme.colors["color/surface/raised-3"]
                opacity: rowItem.lifted ? 1 : 0
                Behavior on opacity {
                    enabled: !root.reduceMotion
                    NumberAnimation { duration: 180 }
                }
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    anchors.topMargin: 2
                    anchors.bottomMargin: -2
                    radius: 6
                    color: Theme.colors["color/effect/shadow"]
                }
            }

            Loader {
                id: handleLoader
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: root.handle
                onLoaded: {
                    if ("item" in item) item.item = Qt.binding(function () { return rowItem.entry })
                    if ("row" in item) item.row = Qt.binding(function () { return rowItem.rowObject })
                }

                MouseArea {
                    id: grip
                    objectName: "reorderGrip"
                    property real startY: 0
                    property bool started: false
                    anchors.fill: parent
                    anchors.margins: -4
                    enabled: root.enabled
                    preventStealing: true
                    cursorShape: !root.enabled ? Qt.ArrowCursor : (controller.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor)
                    onPressed: function (mouse) {
                        startY = mapToItem(root, mouse.x, mouse.y).y
                        started = false
                    }
                    onPositionChanged: function (mouse) {
                        const translation = mapToItem(root, mouse.x, mouse.y).y - startY
                        if (!started && Math.abs(translation) < 2)
                            return
                        started = true
                        controller.dragChangedAt(rowItem.index, translation)
                    }
                    onReleased: if (started) controller.endDrag(true)
                    onCanceled: if (started) controller.endDrag(false)
                }
            }

            Loader {
                anchors.left: handleLoader.right
                anchors.leftMargin: root.handleSpacing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: root.row
                onLoaded: {
                    if ("item" in item) item.item = Qt.binding(function () { return rowItem.entry })
                    if ("row" in item) item.row = Qt.binding(function () { return rowItem.rowObject })
                }
            }
        }
    }
}
