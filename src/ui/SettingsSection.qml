import QtQuick
import Brenlux.Ui

// A titled section of a settings page: the title (and its description) over the rows. A
// description without a title is not shown.
Column {
    id: root

    property string title
    property string description
    property real rowSpacing: 12
    default property alias rows: rowColumn.data

    width: parent ? parent.width : implicitWidth
    spacing: 16

    Column {
        visible: root.title.length > 0
        width: parent.width
        spacing: 10

        Text {
            height: 16
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.bodySemibold
            color: Theme.colors["color/text/primary-2"]
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "sectionDescription"
            visible: root.description.length > 0
            width: parent.width
            text: root.description
            textFormat: Text.PlainText
            font: Theme.fonts.footnote
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
    }
    Column {
        id: rowColumn
        width: parent.width
        spacing: root.rowSpacing
    }
}
