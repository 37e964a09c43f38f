import QtQuick
import Brenlux.LeftPanel

// The search results or the pinned items, one row each, 16 points apart.
ListView {
    id: root

    required property LeftPanelViewData viewData
    // The rows shown; the list leaves them to its caller so that a fading screen keeps its own.
    property var rows: []
    required property string selectedRowID
    property string accessibilityTitle

    objectName: "resultList"
    spacing: 16
    topMargin: 1
    bottomMargin: 1
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    Accessible.name: accessibilityTitle
    model: KeyedRowList { rows: root.rows }

    delegate: SearchResultRow {
        width: ListView.view.width
        isSelected: row.id === root.selectedRowID
        onActivated: id => root.viewData.activateResult(id)
        onActiveFocusChanged: root.viewData.focusResult(activeFocus ? row.id : "")
    }

    onSelectedRowIDChanged: {
        const index = model.indexOf(selectedRowID)
        if (index >= 0)
            positionViewAtIndex(index, ListView.Contain)
    }
}
