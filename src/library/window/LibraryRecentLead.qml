import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The leading part of a recent entry's row: the app's icon, the title, and below it the source,
// a dot and how long ago. One accessibility element.
Item {
    id: root

    // { title, name, source, timeAgo, iconSource }
    property var entry: ({})

    implicitHeight: Math.max(24, texts.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: (entry.title || "") + ", " + (entry.source || "") + ", " + (entry.timeAgo || "")

    AppListIconView {
        name: root.entry.name || ""
        source: root.entry.iconSource || ""
        size: 24
    }
    Column {
        id: texts
        x: 32
        width: root.width - 32
        Text {
            width: parent.width
            text: root.entry.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.fonts.body
            color: Theme.colors["color/text/primary-2"]
            Accessible.ignored: true
        }
        Row {
            spacing: 4
            width: parent.width
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 8 - ago.implicitWidth)
                text: root.entry.source || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary-2"]
                Accessible.ignored: true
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
                id: ago
                anchors.verticalCenter: parent.verticalCenter
                text: root.entry.timeAgo || ""
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary"]
                Accessible.ignored: true
            }
        }
    }
}
