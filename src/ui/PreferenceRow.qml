import QtQuick
import Brenlux.Ui

// One bordered settings row: the title and an optional description at the leading side,
// the accessory (a switch, a field, a button) at the trailing side. At least 58 points high;
// a long description makes it taller instead of being cut.
Item {
    id: root

    property string title
    property string description
    // A view to show in place of the plain title (a service status header, say).
    property Component titleItem
    default property alias accessory: accessoryHolder.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: 420
    implicitHeight: Math.max(58, Math.max(textBlock.implicitHeight, accessoryHolder.childrenRect.height) + 22)

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-3"]
    }
    Column {
        id: textBlock
        anchors.left: parent.left
        anchors.leftMargin: 11
        anchors.right: accessoryHolder.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: root.description.length > 0 ? root.title + ", " + root.description : root.title

        Loader {
            active: root.titleItem !== null
            visible: active
            sourceComponent: root.titleItem
        }
        Text {
            visible: root.titleItem === null
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.callout
            color: Theme.colors["color/text/primary-2"]
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Text {
            objectName: "rowDescription"
            visible: root.description.length > 0
            width: parent.width
            text: root.description
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
    Item {
        id: accessoryHolder
        anchors.right: parent.right
        anchors.rightMargin: 11
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
