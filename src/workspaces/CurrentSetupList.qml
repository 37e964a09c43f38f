import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Workspaces

// The wizard's "Use Current Setup" step: the running apps, each checked with all its tabs.
ColumnLayout {
    id: root

    required property WorkspaceViewData viewData

    spacing: 12

    Column {
        spacing: 4
        Text {
            text: qsTr("Current Setup")
            font: Theme.fonts.body
            color: Theme.colors["color/text/primary-2"]
        }
        Text {
            text: qsTr("Your running apps")
            font: Theme.fonts.footnote
            color: Theme.colors["color/text/secondary-5"]
        }
    }
    Flickable {
        id: flick
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: rows
            width: flick.width
            spacing: 16
            Repeater {
                model: root.viewData.candidateApps
                CandidateAppRow {
                    required property var modelData
                    objectName: "candidateApp:" + modelData.id
                    Layout.fillWidth: true
                    app: modelData
                    hasCheckBox: true
                    isChecked: root.viewData.selected["app:" + modelData.id] === true
                    onToggle: root.viewData.toggleCurrentSetupApp(modelData.id)
                }
            }
        }
    }
    CreationListButtons {
        Layout.fillWidth: true
        viewData: root.viewData
    }
}
