import QtQuick
import Brenlux.Ui

// One key of a keyboard picture: the catalog's picture of the key when it has one, else a
// drawn key with its name.
Item {
    id: root

    // {symbol, word, asset, width}
    property var cap: ({})

    implicitWidth: cap.width || 42
    implicitHeight: 42

    KitIcon {
        visible: (root.cap.asset || "").length > 0
        anchors.fill: parent
        name: visible ? root.cap.asset : ""
    }
    Rectangle {
        visible: (root.cap.asset || "").length === 0
        anchors.fill: parent
        radius: 6
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.13, 0.13, 0.13, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.05, 0.05, 0.05, 1) }
        }
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)

        readonly property bool hasWord: (root.cap.word || "").length > 0
        Text {
            visible: parent.hasWord
            anchors { top: parent.top; right: parent.right; margins: 5 }
            text: root.cap.symbol || ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.colors["color/text/primary-2"]
        }
        Text {
            visible: parent.hasWord
            anchors { bottom: parent.bottom; left: parent.left; margins: 5 }
            text: root.cap.word || ""
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: Theme.colors["color/text/primary-2"]
        }
        Text {
            visible: !parent.hasWord
            anchors.centerIn: parent
            text: root.cap.symbol || ""
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Medium
            color: Theme.colors["color/text/primary-2"]
        }
    }
}
