import QtQuick
import Brenlux.Ui

// The name of an AI service, a dot and its connection status ("connected", "installed" or
// "notConnected") in the status's colour.
Row {
    id: root

    property string name
    property string status: "notConnected"
    property font font: Theme.fonts.callout
    property color color: Theme.colors["color/text/primary-2"]

    spacing: 10

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        textFormat: Text.PlainText
        font: root.font
        color: root.color
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 4
        radius: 2
        color: Theme.colors["color/surface/raised-8"]
        Accessible.ignored: true
    }
    Text {
        objectName: "serviceStatus"
        anchors.verticalCenter: parent.verticalCenter
        text: Kit.serviceStatusTitle(root.status)
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: root.status === "connected" ? Theme.colors["color/status/success-2"]
             : root.status === "installed" ? Theme.colors["color/text/secondary"]
             : Theme.colors["color/accent/red"]
    }
}
