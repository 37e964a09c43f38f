import QtQuick
import Brenlux.Workspaces

// The workspaces the left panel's search found, as workspace cards under the result rows
// (`LeftPanelWorkspaceViews.searchResults`). `resultList` is the list they sit under: its keyboard
// selection picks a card, and a card it selects scrolls into view with its rows.
Column {
    id: root

    required property QtObject leftPanelModel
    property QtObject panelData: null
    required property Item resultList

    topPadding: workspaceResults.cards.length > 0 && resultList.count > 0 ? 16 : 0
    spacing: 16

    WorkspaceViewData {
        id: workspaceResults
        model: root.leftPanelModel
    }
    Repeater {
        model: workspaceResults.cards
        WorkspaceListRow {
            id: resultCard
            required property var modelData
            objectName: "workspaceCard:" + modelData.id
            width: parent.width
            workspace: modelData
            isKeyboardSelected: modelData.id === root.resultList.selectedRowID
            onOpen: workspaceResults.openWorkspace(modelData.id)
            onIsKeyboardSelectedChanged: if (isKeyboardSelected) root.resultList.revealRow(resultCard)
        }
    }
}
