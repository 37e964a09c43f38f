import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// A settings-like row: the title with a trailing control, and a detail that wraps.
Item {
    id: root

    property string title
    property string detail
    property Component trailing

    implicitHeight: column.implicitHeight + 20
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "preferenceTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font: Theme.fonts.callout
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
            }
            Loader {
                sourceComponent: root.trailing
                Layout.alignment: Qt.AlignVCenter
            }
        }
        Text {
            objectName: "preferenceDetail"
            Layout.fillWidth: true
            text: root.detail
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-3"]
    }
}
