import QtQuick
import Brenlux.Ui

// The music widget while nothing plays: a title, a hint and the three transport symbols,
// drawn faint; nothing in it acts.
Item {
    objectName: "mediaPlayerEmptyCard"
    height: 100
    Accessible.role: Accessible.StaticText
    Accessible.name: "Nothing Playing. Start playing music to see controls here. Playback controls unavailable."

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.colors["color/surface/base-4"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-2"]
    }
    Column {
        x: 17
        y: 17
        width: parent.width - 34
        spacing: 12
        Accessible.ignored: true

        Text {
            width: parent.width
            height: 15
            text: qsTr("Nothing Playing")
            font: Theme.fonts.callout
            color: Theme.colors["color/text/primary-2"]
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            height: 13
            text: qsTr("Start playing music to see controls here.")
            font: Theme.fonts.footnote
            color: Theme.colors["color/text/secondary"]
            elide: Text.ElideRight
        }
        Row {
            height: 14
            spacing: 16
            opacity: 0.5
            Repeater {
                model: [{ symbol: "backward.fill", size: 10, w: 20 }, { symbol: "play.fill", size: 12, w: 12 },
                        { symbol: "forward.fill", size: 10, w: 20 }]
                Item {
                    required property var modelData
                    width: modelData.w
                    height: 14
                    KitIcon {
                        anchors.centerIn: parent
                        width: parent.modelData.size
                        height: parent.modelData.size
                        name: "symbol:" + parent.modelData.symbol
                        tint: Theme.colors["color/text/primary-2"]
                    }
                }
            }
        }
    }
}
