import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The recents, grouped by day under the day's title. Return on the row that has the keyboard
// focus opens it.
ListView {
    id: root

    required property LeftPanelViewData viewData
    // The rows shown (the view data's recents: each day's heading, then its rows); the list
    // leaves them to its caller so that a fading screen keeps its own.
    property var rows: []
    required property string selectedRowID
    // The panel surface in window coordinates, for drags to pin.
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)

    objectName: "recentsList"
    spacing: 16
    topMargin: 1
    bottomMargin: 80
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    // Rows are made as they come near the view: a few screens' worth stay made around it.
    cacheBuffer: 1600
    model: KeyedRowList {
        id: listed
        // Another day and the way to all of them follow the rows as the list's last row, so
        // that the keyboard reaches them after the rows.
        rows: {
            const shown = Array.from(root.rows)
            if (!root.viewData.isSearching)
                shown.push({ id: "recentsFooter", isFooter: true })
            return shown
        }
        // A day shown or cleared makes or drops its rows at once, not at the next polish, so
        // that what is asked of the list right after (a row, a heading's menu) is there.
        onRowsChanged: root.forceLayout()
    }

    delegate: Loader {
        id: entry
        required property var row
        width: ListView.view.width
        sourceComponent: row.isFooter === true ? footer : row.isDay === true ? dayHeading : resultRow

        // The day's title, and its menu to clear that day.
        Component {
            id: dayHeading

            Row {
                spacing: 10

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: entry.width - dayMenu.width - parent.spacing
                    text: entry.row.title
                    textFormat: Text.PlainText
                    font: Theme.fonts.body
                    color: Theme.colors["color/text/primary-2"]
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                }
                PanelButtonBase {
                    id: dayMenu
                    objectName: "recentsDayMenu:" + entry.row.day
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 16
                    implicitHeight: 16
                    enabled: root.viewData.canClearRecents
                    accessibilityLabel: qsTr("More options for %1").arg(entry.row.title)
                    onClicked: root.viewData.openDayMenu(dayMenu, entry.row.day)
                    contentItem: KitIcon {
                        width: 16
                        height: 16
                        name: "icon/three-dots"
                        tint: Theme.colors["color/text/secondary"]
                    }
                }
            }
        }

        Component {
            id: resultRow

            SearchResultRow {
                row: entry.row
                width: entry.width
                isSelected: row.id === root.selectedRowID
                viewData: root.viewData
                hoverPointer: hoverPlate.pointer
                panelBounds: root.panelBounds
                underPointer: hoverPlate.hoveredID === row.id
                keyboardFocus: focusedRow
                onActivated: id => root.viewData.activateResult(id)
                onActiveFocusChanged: root.viewData.focusResult(activeFocus ? row.id : "")
            }
        }

        // Another day, and the way to all of them.
        Component {
            id: footer

            Column {
                objectName: "recentsFooter"
                topPadding: 4
                spacing: 12

                PanelOutlinedButton {
                    objectName: "showNextDay"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.viewData.nextRecentDayTitle.length > 0
                    text: qsTr("Show %1").arg(root.viewData.nextRecentDayTitle)
                    font: Theme.fonts.headline
                    onClicked: root.viewData.showNextRecentDay()
                }
                StaticRowButton {
                    objectName: "seeAllRecents"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.name: seeAll.text
                    onClicked: root.viewData.openLibraryRecents()
                    contentItem: Text {
                        id: seeAll
                        text: qsTr("See all in Library")
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary-2"]
                    }
                }
            }
        }
    }

    ScrollReveal {
        id: reveal
        flickable: root
        animates: root.viewData.animates
        duration: root.viewData.springDuration
        easing: root.viewData.springEasing
        bottomInset: 80
    }

    // Back to the first row at once.
    function toTop() {
        reveal.toTop()
    }

    // The keyboard selection's row scrolls into view with the panel's layout animation.
    onSelectedRowIDChanged: {
        const index = listed.indexOf(selectedRowID)
        if (index < 0)
            return
        const made = itemAtIndex(index)
        if (made && made.item)
            reveal.reveal(made.item)
        else
            positionViewAtIndex(index, ListView.Contain)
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

    // The rows fade into the surface at the bottom.
    Rectangle {
        parent: root
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 80
        enabled: false
        Accessible.ignored: true
        gradient: Gradient {
            GradientStop {
                readonly property color base: Theme.colors["color/surface/base"]
                position: 0.0
                color: Qt.rgba(base.r, base.g, base.b, 0)
            }
            GradientStop { position: 0.6; color: Theme.colors["color/surface/base"] }
        }
    }
}
