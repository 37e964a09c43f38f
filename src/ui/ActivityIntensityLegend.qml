import QtQuick
import Brenlux.Ui

// The colour scale of the activity heatmap, from "Productive" to "Low".
Column {
    id: root

    readonly property var scale: Kit.activityIntensityTokens.slice().reverse()

    width: 101
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Activity intensity scale, from productive to low")

    Item {
        width: parent.width
        height: 9
        Repeater {
            objectName: "legendCells"
            model: root.scale
            delegate: Rectangle {
                required property int index
                required property string modelData
                x: index * (root.width - width) / (root.scale.length - 1)
                width: 8.25
                height: 9
                radius: 2
                color: Theme.colors[modelData]
            }
        }
    }
    Item {
        width: parent.width
        height: Math.max(productive.implicitHeight, low.implicitHeight)
        Text {
            id: productive
            text: qsTr("Productive")
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            Accessible.ignored: true
        }
        Text {
            id: low
            anchors.right: parent.right
            text: qsTr("Low")
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            Accessible.ignored: true
        }
    }
}
