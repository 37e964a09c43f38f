import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The search results or the pinned items, one row each, 16 points apart. Return on the row
// that has the keyboard focus opens it.
ListView {
    id: root

    required property LeftPanelViewData viewData
    // The rows shown (the view data's result rows); the list leaves them to its caller so that a
    // fading screen keeps its own.
    property var rows: null
    required property string selectedRowID
    property string accessibilityTitle
    // The panel surface in window coordinates, for drags to pin.
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)

    objectName: "resultList"
    spacing: 16
    topMargin: 1
    bottomMargin: 1
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    Accessible.name: accessibilityTitle
    model: root.rows

    delegate: SearchResultRow {
        id: resultRow
        width: ListView.view.width
        isSelected: row.id === root.selectedRowID
        viewData: root.viewData
        hoverPointer: hoverPlate.pointer
        panelBounds: root.panelBounds
        underPointer: hoverPlate.hoveredID === row.id
        keyboardFocus: focusedRow
        onActivated: id => root.viewData.activateResult(id)
        onActiveFocusChanged: {
            if (root.viewData.focusResult(activeFocus ? row.id : "") && activeFocus)
                reveal.reveal(resultRow)
        }
    }

    // The workspaces the search found, as workspace cards under the rows (the workspaces' view,
    // handed over by the layer above).
    footer: Loader {
        width: ListView.view ? ListView.view.width : 0
        Component.onCompleted: {
            if (LeftPanelWorkspaceViews.searchResults !== "") {
                setSource(LeftPanelWorkspaceViews.searchResults,
                          { leftPanelModel: root.viewData.model, panelData: root.viewData, resultList: root })
            }
        }
    }

    // Scrolls `row` (a row or a card under them) into view with the panel's layout animation.
    function revealRow(row) {
        reveal.reveal(row)
    }

    LeftPanelFocusedRow {
        id: focusedRow
    }

    // Return on the focused row opens it, as a click does.
    LeftPanelReturnMonitor {
        host: root
        dispatch: () => focusedRow.dispatchReturn(root.viewData)
    }

    PlateHoverHandler {
        plate: hoverPlate
    }

    ListHoverPlate {
        id: hoverPlate
        list: root
        viewData: root.viewData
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

    // The keyboard selection's row scrolls into view with the panel's layout animation.
    onSelectedRowIDChanged: {
        const index = model ? model.indexOf(selectedRowID) : -1
        if (index < 0)
            return
        const row = itemAtIndex(index)
        if (row)
            reveal.reveal(row)
        else
            positionViewAtIndex(index, ListView.Contain)
    }
}
