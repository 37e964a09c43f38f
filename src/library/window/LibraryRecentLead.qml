import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The leading part of a recent entry's row: the app's icon, the title, and below it the source,
// a dot and how long ago. One accessibility element. The texts stand at their own places (no
// positioners): the Recents page makes many of these.
Item {
    id: root

    // { title, name, source, timeAgo, iconSource }
    property var entry: ({})

    implicitHeight: Math.max(24, title.implicitHeight + ago.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: (entry.title || "") + ", " + (entry.source || "") + ", " + (entry.timeAgo || "")

    AppListIconView {
        name: root.entry.name || ""
        source: root.entry.iconSource || ""
        size: 24
    }
    Text {
        id: title
        x: 32
        width: root.width - 32
        text: root.entry.title || ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.fonts.body
        color: Theme.colors["color/text/primary-2"]
        Accessible.ignored: true
    }
    // The second line: the source (cut first), a dot and the time, 4 apart.
    Text {
        id: source
        x: 32
        y: title.implicitHeight
        width: Math.min(implicitWidth, root.width - 32 - 8 - ago.implicitWidth)
        text: root.entry.source || ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary-2"]
        Accessible.ignored: true
    }
    Rectangle {
        x: source.x + source.width + 4
        y: ago.y + (ago.implicitHeight - 4) / 2
        width: 4
        height: 4
        radius: 2
        color: Theme.colors["color/surface/raised-8"]
    }
    Text {
        id: ago
        x: source.x + source.width + 12
        y: title.implicitHeight
        text: root.entry.timeAgo || ""
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary"]
        Accessible.ignored: true
    }
}
