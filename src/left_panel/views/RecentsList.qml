import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The recents, grouped by day under the day's title.
Flickable {
    id: root

    required property LeftPanelViewData viewData
    // The rows shown; the list leaves them to its caller so that a fading screen keeps its own.
    property var rows: []
    required property string selectedRowID

    objectName: "recentsList"
    contentWidth: width
    contentHeight: groups.implicitHeight + 2
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: groups
        y: 1
        width: root.width
        spacing: 16

        Repeater {
            model: KeyedRowList { rows: root.rows }

            Column {
                required property var row
                width: groups.width
                spacing: 16

                Text {
                    text: row.title
                    font: Theme.fonts.subheadlineMedium
                    color: Theme.colors["color/text/secondary"]
                    Accessible.role: Accessible.Heading
                }
                Repeater {
                    model: KeyedRowList { rows: row.rows }

                    SearchResultRow {
                        width: groups.width
                        isSelected: row.id === root.selectedRowID
                        onActivated: id => root.viewData.activateResult(id)
                    }
                }
            }
        }
    }
}
