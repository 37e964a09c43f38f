import QtQuick
import Brenlux.LeftPanel

// The running apps, one row each, 16 points apart. The keyboard selection's row is kept in view.
ListView {
    id: root

    required property LeftPanelViewData viewData
    // The rows shown; the list leaves them to its caller so that a fading screen keeps its own.
    property var rows: []
    required property string selectedRowID
    property real chromeOpacity: 1.0

    objectName: "appList"
    spacing: 16
    topMargin: 1
    bottomMargin: 1
    clip: false
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    model: KeyedRowList { rows: root.rows }

    delegate: AppListRow {
        width: ListView.view.width
        isSelected: row.id === root.selectedRowID
        chromeOpacity: root.chromeOpacity
        onActivated: id => root.viewData.activateApp(id)
        onActiveFocusChanged: root.viewData.focusRow(activeFocus ? row.id : "")
    }

    function revealSelection() {
        const index = model.indexOf(selectedRowID)
        if (index >= 0)
            positionViewAtIndex(index, ListView.Contain)
    }
    onSelectedRowIDChanged: revealSelection()
}
