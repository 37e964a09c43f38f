import QtQuick
import Brenlux.Ui
import Brenlux.Workspaces

// The saved workspaces as a scrolling column of cards over an 80-point fade. Return or keypad
// Enter, with any modifiers, on a focused card that has details opens it and goes no further.
FocusScope {
    id: root

    required property QtObject leftPanelModel
    // The panel's view data, for the layout animation of the scrolling.
    property QtObject panelData: null
    readonly property alias viewData: screenData
    readonly property string selectedRowID: leftPanelModel ? leftPanelModel.selectedRowID : ""
    // The id of the card with the keyboard focus, or empty.
    property string focusedID: ""

    Accessible.role: Accessible.List
    Accessible.name: qsTr("Workspaces")

    WorkspaceViewData {
        id: screenData
        model: root.leftPanelModel
    }

    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && screenData.returnOnCard(root.focusedID))
            event.accepted = true
        else
            event.accepted = false
    }

    // Clipped 8 points wider and 6 taller than the list, so that the selection plate shows whole.
    Flickable {
        id: flick
        objectName: "workspaceList"
        anchors.fill: parent
        anchors.leftMargin: -8
        anchors.rightMargin: -8
        anchors.topMargin: -6
        contentHeight: column.height + 6 + 80
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 8
            y: 6
            width: flick.width - 16
            spacing: 16

            Repeater {
                id: cardRepeater
                model: screenData.cards
                WorkspaceListRow {
                    required property var modelData
                    objectName: "workspaceCard:" + modelData.id
                    width: column.width
                    workspace: modelData
                    isSelected: modelData.isSelected
                    isKeyboardSelected: modelData.id === root.selectedRowID
                    isActive: modelData.isActive
                    onOpen: screenData.openWorkspace(modelData.id)
                    onActiveFocusChanged: {
                        if (activeFocus)
                            root.focusedID = modelData.id
                        else if (root.focusedID === modelData.id)
                            root.focusedID = ""
                    }
                }
            }
        }
    }
    ScrollReveal {
        id: reveal
        flickable: flick
        animates: root.panelData ? root.panelData.animates : false
        duration: root.panelData ? root.panelData.springDuration : 0
        easing: root.panelData ? root.panelData.springEasing : undefined
        topInset: 6
        bottomInset: 80
    }

    // The keyboard selection's card, and the card that takes the focus, scroll into view.
    function revealCard(id) {
        for (let i = 0; i < cardRepeater.count; ++i) {
            const card = cardRepeater.itemAt(i)
            if (card && card.workspace.id === id) {
                reveal.reveal(card)
                return
            }
        }
    }
    onSelectedRowIDChanged: revealCard(selectedRowID)
    onFocusedIDChanged: if (focusedID.length > 0) revealCard(focusedID)

    PanelListFade {
        objectName: "workspaceListFade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 80
    }
}
