import QtQuick
import Brenlux.Ui

// One row of a window's sidebar: a symbol, a title and, when selected, the selection plate.
Item {
    id: root

    property string symbolName
    property string title
    property bool isSelected: false
    property bool isAvailable: true

    implicitWidth: 200
    implicitHeight: 24

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selectable: isSelected
    Accessible.selected: isSelected
    Accessible.description: isAvailable ? "" : qsTr("Not available yet")

    Rectangle {
        objectName: "sidebarPlate"
        anchors.fill: parent
        anchors.leftMargin: -4
        anchors.rightMargin: -4
        radius: 8
        color: Theme.colors["Fills - Vibrant (Use Plus Lighter | Darker)/Tertiary"]
        opacity: root.isSelected ? 1 : 0
    }
    Row {
        anchors.fill: parent
        anchors.rightMargin: 2
        spacing: 4

        Item {
            width: 24
            height: parent.height
            KitIcon {
                anchors.centerIn: parent
                width: 15
                height: 15
                name: root.symbolName.length > 0 ? "symbol:" + root.symbolName : ""
                tint: Theme.colors["Accents - Vibrant/Blue"]
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.subheadlineMedium
            color: Theme.colors["Labels - Vibrant (Use Plus Lighter | Darker)/Primary"]
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
    }
}
