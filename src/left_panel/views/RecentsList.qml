import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The recents, grouped by day under the day's title. Return on the row that has the keyboard
// focus opens it.
Flickable {
    id: root

    required property LeftPanelViewData viewData
    // The rows shown; the list leaves them to its caller so that a fading screen keeps its own.
    property var rows: []
    required property string selectedRowID
    // The panel surface in window coordinates, for drags to pin.
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)

    objectName: "recentsList"
    contentWidth: width
    contentHeight: groups.implicitHeight + 1 + 80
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

                // The day's title, and its menu to clear that day.
                Row {
                    width: parent.width
                    spacing: 10

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - dayMenu.width - parent.spacing
                        text: row.title
                        textFormat: Text.PlainText
                        font: Theme.fonts.body
                        color: Theme.colors["color/text/primary-2"]
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                    }
                    PanelButtonBase {
                        id: dayMenu
                        objectName: "recentsDayMenu:" + row.id
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 16
                        implicitHeight: 16
                        enabled: root.viewData.canClearRecents
                        accessibilityLabel: qsTr("More options for %1").arg(row.title)
                        onClicked: root.viewData.openDayMenu(dayMenu, row.id)
                        contentItem: KitIcon {
                            width: 16
                            height: 16
                            name: "icon/three-dots"
                            tint: Theme.colors["color/text/secondary"]
                        }
                    }
                }
                Repeater {
                    model: KeyedRowList { rows: row.rows }

                    SearchResultRow {
                        width: groups.width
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
            }
        }

        // Another day, and the way to all of them.
        Column {
            objectName: "recentsFooter"
            visible: !root.viewData.isSearching
            width: groups.width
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

    ScrollReveal {
        id: reveal
        flickable: root
        animates: root.viewData.animates
        duration: root.viewData.springDuration
        easing: root.viewData.springEasing
        bottomInset: 80
    }

    // The row of `id` among the day groups, or null.
    function rowItem(id) {
        const name = "resultRow:" + id
        for (let g = 0; g < groups.children.length; ++g) {
            const group = groups.children[g]
            for (let r = 0; r < group.children.length; ++r) {
                if (group.children[r].objectName === name)
                    return group.children[r]
            }
        }
        return null
    }
    // The keyboard selection's row scrolls into view with the panel's layout animation.
    onSelectedRowIDChanged: reveal.reveal(rowItem(selectedRowID))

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
