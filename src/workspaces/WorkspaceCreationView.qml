import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// The new-workspace wizard in place of the workspace list: its header over the step on top of
// the draft's stack of steps.
ColumnLayout {
    id: root

    required property QtObject leftPanelModel
    property QtObject panelData: null
    readonly property alias viewData: screenData

    spacing: 16

    WorkspaceViewData {
        id: screenData
        model: root.leftPanelModel
    }

    CreationHeader {
        objectName: "creationHeader"
        Layout.fillWidth: true
        viewData: screenData
    }
    Loader {
        objectName: "creationStep"
        Layout.fillWidth: true
        Layout.fillHeight: true
        sourceComponent: {
            switch (screenData.step) {
            case "currentSetup": return currentSetup
            case "chooseItems": return chooseItems
            case "review": return review
            default: return start
            }
        }
    }

    Component {
        id: start
        CreationStart { viewData: screenData }
    }
    Component {
        id: currentSetup
        CurrentSetupList { viewData: screenData }
    }
    Component {
        id: chooseItems
        ChooseItemsList {
            viewData: screenData
            animates: root.panelData ? root.panelData.animates : false
            duration: root.panelData ? root.panelData.springDuration : 0
            easing: root.panelData ? root.panelData.springEasing : undefined
        }
    }
    Component {
        id: review
        CreationReview { viewData: screenData }
    }
}
