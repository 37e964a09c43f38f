import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.LeftPanel

// One pin of the Pinned page: the pin button, the app icon with the title, subtitle and pin date
// (the part that takes the keyboard focus and carries the drag), and, while the row is hovered,
// has its menu open or its text or More button holds the focus, the More button. A right click
// opens the menu of app and tab pins. Dragging the text area by 3 points lifts the row; the list
// (`stack`) decides where it lands.
Item {
    id: row

    // The Pinned page (its library and its focus helper).
    required property Item page
    // { id, title, subtitle, name, iconSource, pinnedAt, isPendingUnpin, isMoreAvailable,
    //   canDrag, index, canMoveUp, canMoveDown }
    property var entry: ({})
    readonly property QtObject stack: page.library.pinnedStack
    readonly property bool hasSubtitle: (entry.subtitle || "").length > 0
    property bool isMenuOpen: false
    readonly property bool active: hover.hovered || isMenuOpen || info.activeFocus || more.activeFocus
    readonly property bool isDragged: stack.isDragging && stack.dragID === entry.id
    readonly property bool isLifted: isDragged && !stack.isCancelled
    // The height the list lays the row out with (0: its texts' own). The list places every row,
    // made or not, and the drop rules read those places (the drag offset is a transform).
    property real layoutHeight: 0
    objectName: "pinnedRow-" + entry.id
    width: parent ? parent.width : 300
    height: main.height
    z: isDragged ? 1 : 0

    transform: Translate {
        y: row.isLifted ? row.stack.translation : 0
        // The lifted row sticks to the pointer; a cancelled or ended drag glides back.
        Behavior on y {
            enabled: !row.isLifted
            NumberAnimation { duration: row.page.library.reduceMotion ? 0 : 180; easing.type: Easing.OutQuad }
        }
    }

    // The lifted look.
    Rectangle {
        objectName: "pinnedLift"
        x: -6
        y: -4
        width: parent.width + 12
        height: parent.height + 8
        radius: 6
        color: Theme.colors["color/surface/raised-3"]
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.35)
        opacity: row.isLifted ? 1 : 0
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: row.entry.isMoreAvailable === true
        onTapped: row.openMenu(null)
    }

    function focusName() {
        if (more.activeFocus)
            return "more"
        if (info.activeFocus)
            return "info"
        if (pin.activeFocus)
            return "pin"
        return ""
    }
    function openMenu(anchor) {
        if (!row.entry.isMoreAvailable)
            return
        // The chosen entry may take the row away (a filter that no longer keeps it): keep what
        // is needed after the menu closes.
        const focus = focusName()
        const id = row.entry.id
        const page = row.page
        row.isMenuOpen = true
        const next = page.library.showPinnedMenu(id, anchor, focus)
        if (next === "pin")
            page.focusLater("pinnedPin-" + id)
        if (page.findIn(page, "pinnedRow-" + id) === row)
            row.isMenuOpen = false
    }

    Item {
        id: main
        width: parent.width - moreColumn.width
        height: row.layoutHeight > 0 ? row.layoutHeight : Math.max(24, texts.implicitHeight)

        T.AbstractButton {
            id: pin
            objectName: "pinnedPin-" + row.entry.id
            width: 24
            height: 24
            y: row.hasSubtitle ? 0 : (main.height - height) / 2
            focusPolicy: Qt.TabFocus
            hoverEnabled: true
            opacity: Kit.pressedOpacity(pressed)
            Accessible.name: row.entry.isPendingUnpin ? qsTr("Pin %1 again").arg(row.entry.title)
                                                      : qsTr("Unpin %1").arg(row.entry.title)
            onClicked: row.page.library.togglePin(row.entry.id)
            contentItem: KitIcon {
                width: 24
                height: 24
                name: row.entry.isPendingUnpin ? "icon/pin-outline" : "icon/pin-filled"
                tint: Theme.colors["color/icon/secondary-2"]
            }
            Loader {
                active: pin.hovered
                sourceComponent: KitToolTip {
                    visible: true
                    text: row.entry.isPendingUnpin ? qsTr("Pin again") : qsTr("Unpin")
                }
            }
            KitFocusRing {
                target: pin
            }
        }

        T.AbstractButton {
            id: info
            objectName: "pinnedInfo-" + row.entry.id
            x: 32
            width: main.width - 32
            height: main.height
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.StaticText
            Accessible.name: row.entry.title + (row.hasSubtitle ? ", " + row.entry.subtitle : "") + ", " + row.entry.pinnedAt
            Accessible.description: row.entry.isPendingUnpin ? qsTr("Unpinned, undo available") : ""
            Accessible.onScrollUpAction: row.moveBy(-1)
            Accessible.onScrollDownAction: row.moveBy(1)
            Keys.onUpPressed: (event) => {
                event.accepted = (event.modifiers & Qt.AltModifier) !== 0 && row.moveBy(-1)
            }
            Keys.onDownPressed: (event) => {
                event.accepted = (event.modifiers & Qt.AltModifier) !== 0 && row.moveBy(1)
            }
            contentItem: Item {
                AppListIconView {
                    id: icon
                    y: row.hasSubtitle ? 0 : (parent.height - height) / 2
                    name: row.entry.name || ""
                    source: row.entry.iconSource || ""
                    size: 24
                }
                Column {
                    id: texts
                    x: 32
                    y: row.hasSubtitle ? 0 : (parent.height - height) / 2
                    width: Math.max(0, parent.width - 32 - 8 - pinnedAt.implicitWidth)
                    Text {
                        objectName: "pinnedTitle"
                        width: parent.width
                        text: row.entry.title || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: row.hasSubtitle ? Theme.fonts.body : Theme.fonts.title3
                        color: Theme.colors["color/text/primary-2"]
                        Accessible.ignored: true
                    }
                    Text {
                        visible: row.hasSubtitle
                        width: parent.width
                        text: row.entry.subtitle || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary-2"]
                        Accessible.ignored: true
                    }
                }
                Text {
                    id: pinnedAt
                    anchors.right: parent.right
                    y: row.hasSubtitle ? 0 : (parent.height - height) / 2
                    text: row.entry.pinnedAt || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary"]
                    Accessible.ignored: true
                }
            }
            KitFocusRing {
                target: info
            }
            // The drag: 3 points of travel in the list's space lift the row.
            MouseArea {
                id: dragArea
                objectName: "pinnedDragArea-" + row.entry.id
                anchors.fill: parent
                enabled: row.entry.canDrag === true
                acceptedButtons: Qt.LeftButton
                preventStealing: true
                property real startY: 0
                property real startX: 0
                property bool dragging: false
                onPressed: (mouse) => {
                    const at = mapToItem(row.page, mouse.x, mouse.y)
                    startX = at.x
                    startY = at.y
                    dragging = false
                }
                onPositionChanged: (mouse) => {
                    const at = mapToItem(row.page, mouse.x, mouse.y)
                    if (!dragging && Math.hypot(at.x - startX, at.y - startY) < 3)
                        return
                    if (!dragging) {
                        dragging = true
                        row.stack.change(row.entry.id, 0)
                    }
                    row.stack.change(row.entry.id, at.y - startY)
                }
                onReleased: {
                    if (dragging)
                        row.stack.end(true)
                    dragging = false
                }
                onCanceled: {
                    if (dragging)
                        row.stack.cancelGesture(row.entry.id)
                    dragging = false
                }
            }
        }
    }

    // Moves the pin one place among the reorderable pins; false when it cannot move that way.
    function moveBy(step) {
        const can = step < 0 ? row.entry.canMoveUp : row.entry.canMoveDown
        if (!can)
            return false
        const page = row.page
        const id = row.entry.id
        page.focusLater("pinnedInfo-" + id)
        page.library.movePinned(id, row.entry.index + step)
        return true
    }

    // An area of no size: as a mask, it holds no point.
    Item {
        id: noPointer
        width: 0
        height: 0
    }

    Item {
        id: moreColumn
        anchors.right: parent.right
        width: row.active ? 39 : 0
        height: main.height

        T.AbstractButton {
            id: more
            objectName: "pinnedMore-" + row.entry.id
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 29
            height: 29
            enabled: row.entry.isMoreAvailable === true
            opacity: row.active ? (pressed ? 0.7 : 1) : 0
            // Hidden, it still takes the keyboard focus (which shows it) but no pointer.
            containmentMask: row.active ? null : noPointer
            focusPolicy: Qt.TabFocus
            hoverEnabled: true
            Accessible.name: enabled ? qsTr("More for %1").arg(row.entry.title)
                                     : qsTr("More for %1 (not available)").arg(row.entry.title)
            onClicked: row.openMenu(more)
            background: Rectangle {
                radius: height / 2
                color: Theme.colors["color/surface/raised-3"]
                border.width: 1
                border.color: Theme.colors["color/border/subtle-6"]
            }
            contentItem: Item {
                Loader {
                    anchors.centerIn: parent
                    active: row.active
                    sourceComponent: KitIcon {
                        width: 13
                        height: 13
                        name: "icon/ellipsis"
                        tint: Theme.colors["color/text/primary-2"]
                        opacity: more.enabled ? 1 : 0.4
                    }
                }
            }
            HoverHandler {
                id: moreHover
            }
            Loader {
                active: moreHover.hovered && row.active
                sourceComponent: KitToolTip {
                    visible: true
                    text: more.enabled ? qsTr("More") : qsTr("Not available")
                }
            }
            KitFocusRing {
                target: more
                radius: height / 2 + 3
            }
        }
    }
}
