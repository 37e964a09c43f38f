import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// "Select All" (or "Deselect All") and "Review" under the wizard's lists.
RowLayout {
    id: root

    required property WorkspaceViewData viewData

    spacing: 12

    PanelSecondaryButton {
        objectName: "selectAll"
        text: root.viewData.allSelected ? qsTr("Deselect All") : qsTr("Select All")
        onClicked: root.viewData.toggleSelectAll()
    }
    PanelPrimaryButton {
        objectName: "review"
        Layout.fillWidth: true
        text: qsTr("Review")
        enabled: root.viewData.hasItems
        helpText: root.viewData.hasItems ? qsTr("Review the new workspace") : qsTr("Choose at least one item")
        // The help shows on the disabled button too.
        hoverEnabled: true
        onClicked: root.viewData.review()
    }
}
