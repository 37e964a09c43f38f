import QtQuick
import QtQuick.Shapes
import Brenlux.Ui

// The calendar widget: the date tile (date, weekday, today's count over a picture or the
// month's gradient) and "Upcoming" with at most two of today's events. Titles and dates are
// other people's text and are drawn as plain text.
Item {
    id: root

    property var summary: ({})
    readonly property var events: summary.events || []

    objectName: "eventsCard"
    height: 120

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.colors["color/surface/base-4"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-2"]
    }

    Rectangle {
        id: tile
        objectName: "dateTile"
        x: 13
        y: 13
        width: 94
        height: 94
        radius: 14
        clip: true
        readonly property bool hasGradient: root.summary.gradientStart !== undefined
        color: hasGradient ? "transparent" : Theme.colors["color/surface/raised-2"]

        // The month's gradient, top-left to bottom-right, inside the tile's rounded outline.
        Shape {
            objectName: "monthGradient"
            anchors.fill: parent
            visible: tile.hasGradient
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 94; y2: 94
                    GradientStop { position: 0; color: tile.hasGradient ? root.summary.gradientStart : "transparent" }
                    GradientStop { position: 1; color: tile.hasGradient ? root.summary.gradientEnd : "transparent" }
                }
                PathSvg {
                    path: "M14,0 H80 A14,14 0 0 1 94,14 V80 A14,14 0 0 1 80,94 H14 A14,14 0 0 1 0,80 V14 A14,14 0 0 1 14,0 Z"
                }
            }
        }
        Image {
            anchors.fill: parent
            visible: (root.summary.backdrop || "").length > 0
            source: visible ? Theme.icon(root.summary.backdrop) : ""
            fillMode: Image.PreserveAspectCrop
            smooth: true
        }

        Text {
            objectName: "dateTitle"
            x: 8
            y: 8
            width: 78
            height: 22
            text: root.summary.dateTitle || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.fonts.title2Bold
            color: Theme.colors["color/text/primary-2"]
        }
        Column {
            x: 8
            y: 94 - 8 - 26
            width: 78
            Text {
                width: parent.width
                height: 13
                text: root.summary.weekday || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.fonts.caption
                color: Theme.colors["color/text/primary-2"]
            }
            Text {
                objectName: "eventCount"
                width: parent.width
                height: 13
                text: root.summary.countText || ""
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/primary-2"]
            }
        }
    }

    Column {
        objectName: "eventList"
        x: 13 + 94 + 10
        y: 13
        width: root.width - x - 13
        height: root.height - 26
        clip: true
        spacing: 10

        Text {
            width: parent.width
            height: 16
            text: qsTr("Upcoming")
            font: Theme.fonts.body
            color: Theme.colors["color/text/primary-2"]
        }
        Repeater {
            model: root.events.length
            delegate: Row {
                id: eventRow
                required property int index
                readonly property var event: root.events[index] || ({})
                objectName: "eventRow-" + index
                width: parent.width
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: (event.title || "") + ", " + (event.time || "")

                Rectangle {
                    width: 3
                    height: texts.height
                    radius: 1.5
                    color: Theme.colors[eventRow.event.marker || "color/accent/blue-3"]
                }
                Column {
                    id: texts
                    width: eventRow.width - 9
                    spacing: 1
                    Text {
                        objectName: "eventTitle"
                        width: parent.width
                        height: 15
                        text: eventRow.event.title || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.fonts.callout
                        color: Theme.colors["color/text/primary-2"]
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "eventTime"
                        width: parent.width
                        height: 13
                        text: eventRow.event.time || ""
                        textFormat: Text.PlainText
                        font: Theme.fonts.caption2Medium
                        color: Theme.colors["color/text/primary-2"]
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
