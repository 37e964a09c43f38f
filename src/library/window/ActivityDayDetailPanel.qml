import QtQuick
import Brenlux.Ui

// A day's details beside the Activity page's heatmap: the day, its status and active time,
// then one line per source with its value. While it shows, Escape anywhere in the window
// closes it and goes no further.
Rectangle {
    id: root

    // {title, status, active, items: [{name, value}]}
    property var detail: ({})
    readonly property bool hovered: hover.hovered
    readonly property var items: detail.items || []

    signal dismiss()

    objectName: "activityDayPanel"
    width: 168
    height: content.implicitHeight + 20
    radius: 12
    color: Theme.colors["color/surface/base-4"]
    border.width: 1
    border.color: Theme.colors["color/border/subtle-2"]
    Accessible.role: Accessible.Grouping
    Accessible.name: detail.title || ""

    WindowEventMonitor {
        anchors.fill: parent
        onEscapePressed: root.dismiss()
    }
    HoverHandler {
        id: hover
    }

    Column {
        id: content
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 16

        Text {
            objectName: "activityDayTitle"
            width: parent.width
            text: root.detail.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/secondary"]
            Accessible.ignored: true
        }
        Column {
            width: parent.width
            spacing: 8
            Text {
                objectName: "activityDayStatus"
                visible: text.length > 0
                width: parent.width
                text: root.detail.status || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.fonts.subheadline
                color: Theme.colors["color/text/primary-2"]
            }
            Text {
                objectName: "activityDayActive"
                text: root.detail.active || ""
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary"]
            }
        }
        Column {
            objectName: "activityDayItems"
            visible: root.items.length > 0
            width: parent.width
            spacing: 12
            Repeater {
                model: root.items
                delegate: Item {
                    required property var modelData
                    width: parent.width
                    height: itemName.implicitHeight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.name + ", " + modelData.value
                    Text {
                        id: itemName
                        width: parent.width - itemValue.implicitWidth - 8
                        text: modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.fonts.callout
                        color: Theme.colors["color/text/primary-2"]
                        Accessible.ignored: true
                    }
                    Text {
                        id: itemValue
                        anchors.right: parent.right
                        text: modelData.value
                        textFormat: Text.PlainText
                        font: Theme.fonts.callout
                        color: Theme.colors["color/text/secondary"]
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
