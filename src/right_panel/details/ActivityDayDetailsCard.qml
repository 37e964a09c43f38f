import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// The details card of an activity day: its title, the active time with the productive-day
// mark, and a line per app or activity with its time or count. App names are drawn as plain
// text.
Rectangle {
    id: root

    // The controller's `activity` map.
    property var content: ({})

    width: 211
    height: content.height || 0
    radius: 16
    color: Theme.colors["color/surface/base"]
    clip: true

    Accessible.role: Accessible.StaticText
    Accessible.name: content.spoken || ""

    ColumnLayout {
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12

        Text {
            objectName: "activityTitle"
            Layout.fillWidth: true
            Layout.preferredHeight: 16
            text: root.content.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.fonts.body
            color: Theme.colors["color/text/primary-2"]
            Accessible.ignored: true
        }

        RowLayout {
            Layout.preferredHeight: 13
            spacing: 8
            Rectangle {
                visible: root.content.hasStatus || false
                Layout.preferredWidth: 9
                Layout.preferredHeight: 9
                radius: 4.5
                color: Theme.colors["color/accent/green-5"]
            }
            Text {
                text: root.content.active || ""
                textFormat: Text.PlainText
                font.pixelSize: Theme.fonts.caption.pixelSize
                font.family: Theme.fonts.caption.family
                font.weight: Font.Medium
                color: Theme.colors["color/text/primary-2"]
                Accessible.ignored: true
            }
        }

        Repeater {
            model: root.content.rows || []

            RowLayout {
                id: row
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredHeight: modelData.height
                spacing: 4

                KitIcon {
                    visible: row.modelData.iconName.length > 0
                    name: row.modelData.iconName
                    Layout.preferredWidth: row.modelData.iconWidth
                    Layout.preferredHeight: row.modelData.iconHeight
                    transform: Scale {
                        origin.x: row.modelData.iconWidth / 2
                        xScale: row.modelData.mirrored ? -1 : 1
                    }
                }
                Text {
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/primary-2"]
                    Accessible.ignored: true
                }
                Text {
                    Layout.leftMargin: 4
                    text: row.modelData.value
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary"]
                    Accessible.ignored: true
                }
            }
        }
    }
}
