import QtQuick
import Brenlux.Ui

// The centred title and message a panel list shows when it has nothing to list.
Item {
    id: root

    property string title
    property string message

    implicitWidth: Math.max(titleText.implicitWidth, 200)
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", " + message

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 12

        Text {
            id: titleText
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.title3
            color: Theme.colors["color/text/primary-2"]
            Accessible.ignored: true
        }
        Text {
            objectName: "emptyStateMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            text: root.message
            textFormat: Text.PlainText
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(fontInfo.pixelSize * 1.25) + 1
            Accessible.ignored: true
        }
    }
}
