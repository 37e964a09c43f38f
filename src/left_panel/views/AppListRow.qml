import QtQuick
import Brenlux.Ui

// One app row, 24 points high: the icon and the name at the leading edge; the number of windows
// and tabs and the disclosure chevron at the trailing edge. A click anywhere on an actionable
// row reports `activated`; a row that cannot be opened takes no click.
StaticRowButton {
    id: root

    // An app row of LeftPanelViewData (id, name, iconSource, letter, countText, actionable,
    // expandable, label, hint).
    required property var row
    property bool isExpanded: false
    property bool isSelected: false
    property real chromeOpacity: 1.0
    // False where an icon layer draws the icon over the row's 24-point slot.
    property bool drawsIcon: true

    signal activated(string id)

    objectName: "appRow:" + row.id
    height: 24
    enabled: row.actionable
    focusPolicy: row.actionable ? Qt.TabFocus : Qt.NoFocus
    hoverEnabled: row.actionable
    Accessible.name: row.label
    Accessible.description: row.hint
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
        implicitHeight: 24

        AppListIconView {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 24
            visible: root.drawsIcon
            name: root.row.name
            letter: root.row.letter
            source: root.row.iconSource
        }

        Text {
            objectName: "appName"
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: accessory.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.row.name
            font: Theme.fonts.title3
            color: Theme.colors["color/text/primary-2"]
            elide: Text.ElideRight
            maximumLineCount: 1
            opacity: root.chromeOpacity
        }

        Item {
            id: accessory
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(root.row.expandable ? 24 : 0, parts.implicitWidth + 8)
            height: parent.height
            opacity: root.chromeOpacity
            Accessible.ignored: true

            Row {
                id: parts
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    objectName: "appCount"
                    visible: root.row.countText.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.countText
                    font: Theme.fonts.headline
                    color: Theme.colors["color/text/primary-2"]
                }
                KitIcon {
                    objectName: "appChevron"
                    visible: root.row.expandable
                    anchors.verticalCenter: parent.verticalCenter
                    name: "icon/chevron-right"
                    tint: Theme.colors["color/icon/primary-2"]
                    width: 5.518
                    height: 9.518
                    rotation: root.isExpanded ? 90 : 0
                }
            }
        }
    }
}
