import QtQuick
import Brenlux.Ui

// A window (24 points high, with its numbered badge) or a tab (29 points, with its icon) of an
// expanded app, with its title over its subtitle.
StaticRowButton {
    id: root

    // A child row of LeftPanelViewData (id, title, subtitle, isTab, badge, badgeText, iconSource,
    // letter, label).
    required property var row
    property bool isSelected: false

    signal activated(string id)

    objectName: "childRow:" + row.id
    height: row.isTab ? 29 : 24
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: row.label
    onClicked: root.activated(root.row.id)

    background: Item {
        KeyboardSelectionPlate {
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

        WindowBadge {
            id: badge
            visible: root.row.badge > 0
            anchors.left: parent.left
            anchors.top: parent.top
            number: Math.max(1, root.row.badge)
            text: root.row.badgeText
        }
        AppListIconView {
            visible: !badge.visible
            anchors.left: parent.left
            anchors.top: parent.top
            size: 24
            name: root.row.title
            letter: root.row.letter
            source: root.row.iconSource
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 32
            anchors.right: parent.right
            anchors.top: parent.top

            Text {
                width: parent.width
                text: root.row.title
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                visible: root.row.subtitle.length > 0
                width: parent.width
                text: root.row.subtitle
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
