import QtQuick
import Brenlux.Ui

// One card of the Overview page: a header line with a symbol, a title and a count, the card's
// body, and a pill at its foot, on a rounded plate. A card that fills its height stretches to
// `fillHeight` and keeps its pill at the bottom.
Rectangle {
    id: root

    property string symbol
    property string title
    property string count
    property string pillTitle
    property bool isEmpty: false
    property bool pillEnabled: true
    property real minimumHeight: 0
    property bool fillsHeight: false
    // The height the row gives a card that fills it.
    property real fillHeight: 0
    default property alias body: bodyColumn.data
    readonly property real naturalHeight: Math.max(minimumHeight, 12 + bodyColumn.implicitHeight + 16 + pill.implicitHeight + 12)

    signal pillClicked()

    height: fillsHeight ? Math.max(naturalHeight, fillHeight) : naturalHeight
    radius: 16
    color: Theme.colors["color/surface/base"]

    Column {
        id: bodyColumn
        x: 12
        y: 12
        width: root.width - 24
        spacing: 16

        Row {
            objectName: "cardHeader"
            spacing: 10
            Accessible.role: Accessible.Heading
            Accessible.name: root.count.length > 0 ? root.title + ", " + root.count : root.title

            Row {
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15
                    height: 15
                    name: "symbol:" + root.symbol
                    tint: Theme.colors["color/text/primary-2"]
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    font: Theme.fonts.callout
                    color: Theme.colors["color/text/primary-2"]
                    Accessible.ignored: true
                }
            }
            Rectangle {
                visible: root.count.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 4
                height: 4
                radius: 2
                color: Theme.colors["color/surface/raised-8"]
            }
            Text {
                objectName: "cardCount"
                visible: root.count.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.count
                font: Theme.fonts.callout
                color: Theme.colors["color/text/secondary"]
                Accessible.ignored: true
            }
        }
    }
    SettingsPillButton {
        id: pill
        objectName: "cardPill"
        x: 12
        y: root.height - 12 - height
        text: root.pillTitle
        enabled: root.pillEnabled
        fill: root.isEmpty ? Theme.colors["color/surface/raised-3"] : Theme.colors["color/surface/base"]
        onClicked: root.pillClicked()
    }
}
