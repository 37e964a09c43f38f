import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// The wizard's first step: where the new workspace's items come from.
ColumnLayout {
    id: root

    required property WorkspaceViewData viewData

    spacing: 12

    Text {
        text: qsTr("Add Items")
        font: Theme.fonts.subheadline
        color: Theme.colors["color/text/primary-2"]
    }
    PanelSecondaryButton {
        objectName: "useCurrentSetup"
        Layout.fillWidth: true
        text: qsTr("Use Current Setup")
        font: Theme.fonts.caption
        lineHeight: 13
        helpText: qsTr("A sample setup (Debug)")
        onClicked: root.viewData.openStep("currentSetup")
    }
    PanelPrimaryButton {
        objectName: "chooseItems"
        Layout.fillWidth: true
        text: qsTr("Choose Items")
        font: Theme.fonts.caption
        lineHeight: 13
        onClicked: root.viewData.openStep("chooseItems")
    }
}
