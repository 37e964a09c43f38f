import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.LeftPanel

// The Recents page: the filter chips and the Time pill, the entries of the chosen kind under
// the headings Today, Yesterday and Earlier, and "Clear Data" with the Clear Recents dialog.
// When the control holding the keyboard focus goes away (its entry removed, the dialog
// closed), the page puts the focus on the control the rules name.
Column {
    id: root

    required property QtObject library
    // The library window's view (for the sidebar's focus).
    property Item window: null

    // Whether the dialog was opened from the keyboard.
    property bool clearPanelFromKeyboard: false
    readonly property bool hasItems: library.hasRecents
    // The day sections, [{ id, title, count }]; the rows of each come from the presenter a
    // block at a time, only those in view.
    readonly property var sections: library.recentSections
    readonly property alias clearPanel: panelLoader
    // Where each section starts on the page: below the chips, each earlier section's heading and
    // rows, 16 apart.
    readonly property var sectionTops: {
        const tops = []
        let top = chipsRow.height + 16
        for (let i = 0; i < sections.length; ++i) {
            tops.push(top)
            top += rowProbeHeading.implicitHeight + 10 + sections[i].count * (rowHeight + 10) - 10 + 16
        }
        return tops
    }
    Text {
        id: rowProbeHeading
        visible: false
        text: "X"
        font: Theme.fonts.title3
    }
    // The height of every row: that of a row's leading part, from the heights of its two lines
    // of text.
    readonly property real rowHeight: rowLook.leadHeight(titleProbe.implicitHeight, detailProbe.implicitHeight)
    Text {
        id: titleProbe
        visible: false
        text: "X"
        font: root.rowLook.titleFont
    }
    Text {
        id: detailProbe
        visible: false
        text: "X"
        font: root.rowLook.detailFont
    }
    // The colours and fonts of all the rows.
    readonly property LibraryRecentLook rowLook: LibraryRecentLook {}

    spacing: 16

    function find(name) {
        return findIn(root, name)
    }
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
            const item = root.find(name)
            if (item)
                item.forceActiveFocus(Qt.TabFocusReason)
        })
    }
    function focusSidebar() {
        if (root.window)
            root.window.focusSidebarPage("recents")
    }

    // Removes an entry; when its row held the keyboard focus, the focus moves first.
    function removeEntry(id, hadFocus) {
        if (hadFocus) {
            const next = library.focusAfterRemoval(id)
            if (next.kind === "more")
                focusLater("recentMore-" + next.id)
            else if (next.kind === "chip")
                focusLater("recentsChip-" + next.filter)
            else
                focusSidebar()
        }
        library.removeRecent(id)
    }

    // Closes the dialog, clearing `range` when one is given.
    function closeClear(confirming) {
        const focused = root.Window.activeFocusItem
        const keyboard = clearPanelFromKeyboard
                         || (focused !== null && (focused.objectName === "clearCancel" || focused.objectName === "clearConfirm"))
        clearPanelFromKeyboard = false
        if (!confirming) {
            library.cancelClear()
            if (keyboard)
                focusLater("clearData")
            return
        }
        const remains = library.recentsRemainOutsideSelection()
        library.confirmClear()
        if (!keyboard)
            return
        if (remains) {
            focusLater("clearData")
        } else {
            root.forceActiveFocus()
            focusSidebar()
        }
    }

    // The empty states are made only while they show.
    Loader {
        objectName: "recentsEmpty"
        visible: !root.hasItems
        active: visible
        width: root.width
        sourceComponent: LibraryPageEmptyMessage {
            title: qsTr("No recent activity")
            message: qsTr("Apps, windows, tabs, and files you open will appear here.")
        }
    }

    Item {
        visible: root.hasItems
        width: root.width
        id: chipsRow
        height: chips.implicitHeight

        Row {
            id: chips
            objectName: "recentsChips"
            spacing: 10
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Filter recent items")

            Repeater {
                model: root.library.filters
                delegate: T.AbstractButton {
                    id: chip
                    required property var modelData
                    readonly property bool isSelected: root.library.recentsFilter === modelData.filter
                    objectName: "recentsChip-" + modelData.filter
                    focusPolicy: Qt.TabFocus
                    text: modelData.title
                    implicitWidth: chipLabel.implicitWidth + 24
                    implicitHeight: chipLabel.implicitHeight + 16
                    opacity: Kit.pressedOpacity(pressed)
                    Accessible.name: text
                    Accessible.selectable: true
                    Accessible.selected: isSelected
                    onClicked: root.library.selectRecentsFilter(modelData.filter)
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

        // The Time pill, not available on this page.
        LibraryTimePill {
            objectName: "recentsTimePill"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Loader {
        objectName: "recentsCategoryEmpty"
        visible: root.hasItems && root.sections.length === 0
        active: visible
        width: root.width
        sourceComponent: LibraryPageEmptyMessage {
            title: qsTr("No recent items in this category.")
            message: qsTr("Choose another category to see your recent items.")
        }
    }

    // Sections and rows follow their day and entry by id: a row that stays keeps its item (and
    // with it its hover, menu and focus) while the entries change around it.
    Repeater {
        model: KeyedRowList {
            rows: root.hasItems ? root.sections : []
        }
        delegate: Column {
            id: section
            required property var row
            required property int index
            width: root.width
            spacing: 10

            Text {
                id: heading
                text: section.row.title
                font: Theme.fonts.title3
                color: Theme.colors["color/text/primary-2"]
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            // Only the rows in the visible part of the page are made, with a block of five
            // below (rows come and go in blocks, so that scrolling remakes them seldom); each
            // stands at its place among all of them. None is made before the page area has its
            // height and the chips their row (which sets where the rows start), so that none is
            // made and dropped again as the page lays out. The pointer and right clicks are
            // followed here for all the rows.
            Item {
                id: rowArea
                readonly property real step: root.rowHeight + 10
                readonly property int count: section.row.count
                readonly property real firstRowY: (root.sectionTops[section.index] || 0) + heading.height + 10
                readonly property Item scroller: root.window ? root.window.scroller : null
                readonly property bool measured: chipsRow.height > 0 && (scroller === null || scroller.height > 0)
                readonly property real viewTop: scroller ? scroller.contentY - 72 - firstRowY : 0
                readonly property real viewBottom: scroller ? viewTop + scroller.height : height
                readonly property int first: Math.max(0, Math.floor(viewTop / step / 5) * 5)
                readonly property int last: measured ? Math.min(count, (Math.floor(viewBottom / step / 5) + 1) * 5) : 0
                // The row under the pointer (-1 for none; the gap between rows is no row).
                readonly property int hoveredIndex: hover.hovered ? indexAt(hover.point.position.y) : -1
                function indexAt(y) {
                    const index = Math.floor(y / step)
                    return y - index * step < root.rowHeight && index < count ? index : -1
                }
                width: parent.width
                height: count > 0 ? count * step - 10 : 0

                HoverHandler {
                    id: hover
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: eventPoint => {
                        const row = shownRows.itemAt(rowArea.indexAt(eventPoint.position.y) - rowArea.first)
                        if (row)
                            row.openMenu(null)
                    }
                }
                Repeater {
                    id: shownRows
                    model: KeyedRowList {
                        // Read again at each change of the recents (the sections' signal).
                        rows: {
                            root.library.recentSections
                            return rowArea.last > rowArea.first
                                    ? root.library.recentRows(section.row.id, rowArea.first, rowArea.last) : []
                        }
                    }
                    delegate: LibraryRecentRow {
                        required property var row
                        required property int index
                        page: root
                        look: root.rowLook
                        entry: row
                        hovered: rowArea.hoveredIndex === rowArea.first + index
                        y: (rowArea.first + index) * rowArea.step
                        width: rowArea.width
                    }
                }
            }
        }
    }

    // The focus ring of the row part that has the keyboard focus, one for all the rows.
    Rectangle {
        objectName: "recentsFocusRing"
        readonly property Item target: {
            const item = root.Window.activeFocusItem
            return item && item.showsFocusRing === true ? item : null
        }
        parent: target ? target : root
        visible: target !== null
        x: -3
        y: -3
        width: target ? target.width + 6 : 0
        height: target ? target.height + 6 : 0
        color: "transparent"
        border.width: 2
        border.color: Theme.colors["color/effect/focus-ring"]
        radius: target ? target.focusRingRadius : 8
        Accessible.ignored: true
    }

    Item {
        id: clearRow
        objectName: "clearDataRow"
        visible: root.hasItems
        width: root.width
        height: clearData.implicitHeight
        z: 1

        SettingsPillButton {
            id: clearData
            objectName: "clearData"
            text: qsTr("Clear Data")
            onClicked: {
                root.clearPanelFromKeyboard = activeFocus
                root.library.beginClear()
            }
        }

        // The dialog is made while it is open; its view is loaded only then (most openings of
        // the page never show it).
        Loader {
            id: panelLoader
            readonly property bool isOpen: root.library.clearSelection.length > 0
            x: -11
            y: clearRow.height + 7 - (item ? item.height : 0)
            onIsOpenChanged: show()
            Component.onCompleted: show()
            function show() {
                if (isOpen)
                    setSource(Qt.resolvedUrl("ClearRecentsPanel.qml"),
                              { "library": root.library, "focusesSelectionOnOpen": root.clearPanelFromKeyboard })
                else
                    source = ""
            }
            Connections {
                target: panelLoader.item
                function onCancelled() { root.closeClear(false) }
                function onConfirmed() { root.closeClear(true) }
            }
        }
    }
}
