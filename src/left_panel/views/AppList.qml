import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The running apps, one row each, 16 points apart. The keyboard selection's row is kept in view;
// Return on the row that has the keyboard focus opens it.
ListView {
    id: root

    required property LeftPanelViewData viewData
    // The rows shown; the list leaves them to its caller so that a fading screen keeps its own.
    property var rows: []
    required property string selectedRowID
    property real chromeOpacity: 1.0
    // False while an app is expanded over the list.
    property bool isShown: true
    // False where an icon layer draws the icons over the rows' slots.
    property bool drawsIcons: true
    // The id of the row with the keyboard focus, empty when none has it.
    property string focusedID: ""
    // Changes whenever a row is made or goes, so that slot positions are read again.
    property int slotsVersion: 0
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)
    // The app under the apps screen's plate.
    property string hoveredID

    objectName: "appList"
    spacing: 16
    topMargin: 1
    bottomMargin: 1
    clip: false
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    // Rows are made only as they come into view.
    cacheBuffer: 0
    model: KeyedRowList { rows: root.rows }

    delegate: AppListRow {
        width: ListView.view.width
        isSelected: row.id === root.selectedRowID
        chromeOpacity: root.chromeOpacity
        drawsIcon: root.drawsIcons
        viewData: root.viewData
        panelBounds: root.panelBounds
        underPointer: root.hoveredID === row.id
        keyboardFocus: focusedRow
        onActivated: id => root.viewData.activateApp(id)
        onActiveFocusChanged: {
            if (activeFocus)
                root.focusedID = row.id
            else if (root.focusedID === row.id)
                root.focusedID = ""
        }
        // The view lists a new row only after the row's completion, so slots are looked up again
        // once the view has it.
        property string madeID
        Component.onCompleted: {
            madeID = row.id
            root.rowMade(madeID, 1)
            Qt.callLater(root.slotsChanged)
        }
        Component.onDestruction: {
            root.rowMade(madeID, -1)
            Qt.callLater(root.slotsChanged)
        }
    }

    function slotsChanged() {
        slotsVersion++
    }

    // How many rows are made for each app id (a row's replacement can be made before it goes).
    property var madeRows: ({})
    // A row was made: told at once, so that what draws over the rows can follow in the same turn
    // (rows that go are told through `slotsVersion`).
    signal rowAdded(string id)
    function rowMade(id, change) {
        const made = (madeRows[id] || 0) + change
        if (made > 0)
            madeRows[id] = made
        else
            delete madeRows[id]
        if (change > 0)
            rowAdded(id)
    }
    // The ids of the rows made now: the rows in view (and the current one), in no order.
    function madeIDs() {
        return Object.keys(madeRows)
    }

    onFocusedIDChanged: viewData.focusRow(isShown ? focusedID : "")

    LeftPanelFocusedRow {
        id: focusedRow
    }

    LeftPanelReturnMonitor {
        host: root
        dispatch: () => root.isShown && focusedRow.dispatchReturn(root.viewData)
    }

    // The row of app `id` while it is laid out, else null.
    function slotItem(id) {
        const version = slotsVersion + count
        const index = model.indexOf(id)
        return index >= 0 && version >= 0 ? itemAtIndex(index) : null
    }

    ScrollReveal {
        id: reveal
        flickable: root
        animates: root.viewData.animates
        duration: root.viewData.springDuration
        easing: root.viewData.springEasing
    }

    // Back to the first row at once.
    function toTop() {
        reveal.toTop()
    }

    // The keyboard selection's row scrolls into view with the panel's layout animation; a row
    // not made yet is placed at once.
    function revealSelection() {
        const index = model.indexOf(selectedRowID)
        if (index < 0)
            return
        const row = itemAtIndex(index)
        if (row)
            reveal.reveal(row)
        else
            positionViewAtIndex(index, ListView.Contain)
    }
    onSelectedRowIDChanged: revealSelection()
}
