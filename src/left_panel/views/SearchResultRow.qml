import QtQuick
import Brenlux.Ui

// One row of the result, pinned and recents lists: the icon, then the title alone (24 points
// high) or over a second line, the subtitle or the source and time of a recent (29 points).
StaticRowButton {
    id: root

    // A result row of LeftPanelViewData (id, title, subtitle, source, timeAgo, hasRecentLine,
    // iconSource, letter, hasAction).
    required property var row
    property bool isSelected: false
    readonly property bool twoLines: row.hasRecentLine || row.subtitle.length > 0

    signal activated(string id)

    objectName: "resultRow:" + row.id
    height: twoLines ? 29 : 24
    enabled: row.hasAction
    focusPolicy: row.hasAction ? Qt.TabFocus : Qt.NoFocus
    hoverEnabled: row.hasAction
    Accessible.name: row.title
    onClicked: root.activated(root.row.id)

    background: Item {
        KeyboardSelectionPlate {
            objectName: "selectionPlate"
            visible: root.isSelected
        }
        KeyboardSelectionPlate {
            cornerRadius: 12
            visible: root.hovered && !root.isSelected
        }
    }

    KitFocusRing {
        target: root
    }

    contentItem: Item {
        implicitHeight: root.height

        AppListIconView {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 24
            name: root.row.title
            letter: root.row.letter
            source: root.row.iconSource
        }

        Column {
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "resultTitle"
                width: parent.width
                text: root.row.title
                font: root.twoLines ? Theme.fonts.body : Theme.fonts.title3
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                visible: !root.row.hasRecentLine && root.row.subtitle.length > 0
                width: parent.width
                text: root.row.subtitle
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                visible: root.row.hasRecentLine
                spacing: 4

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.source
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary-2"]
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 4
                    height: 4
                    radius: 2
                    color: Theme.colors["color/text/secondary"]
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.timeAgo
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary"]
                }
            }
        }
    }
}
