import QtQuick
import Brenlux.Ui

// A reorderable row showing a title, with small up and down buttons (hidden while lifted).
// `row` is the row object a ReorderList hands its builders.
Item {
    id: root

    property string name
    property var row: ({ index: 0, isLast: true, isLifted: false, canMoveUp: false, canMoveDown: false,
                         moveUp: function () {}, moveDown: function () {} })

    implicitWidth: 300
    implicitHeight: 24

    Text {
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        textFormat: Text.PlainText
        font: Theme.fonts.callout
        color: Theme.colors["color/text/primary-2"]
        elide: Text.ElideRight
        maximumLineCount: 1
        // The row's moves for assistive technology.
        Accessible.role: Accessible.StaticText
        Accessible.name: root.name
        Accessible.onScrollUpAction: if (root.row.canMoveUp) root.row.moveUp()
        Accessible.onScrollDownAction: if (root.row.canMoveDown) root.row.moveDown()
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        opacity: root.row.isLifted ? 0 : 1

        SettingsIconButton {
            objectName: "moveUp"
            symbol: "chevron.up"
            label: qsTr("Move %1 Up").arg(root.name)
            help: qsTr("Move Up")
            enabled: root.row.index > 0
            onClicked: root.row.moveUp()
        }
        SettingsIconButton {
            objectName: "moveDown"
            symbol: "chevron.down"
            label: qsTr("Move %1 Down").arg(root.name)
            help: qsTr("Move Down")
            enabled: !root.row.isLast
            onClicked: root.row.moveDown()
        }
    }
}
