import QtQuick
import Brenlux.LeftPanel

// The leading part of a recent entry's row: the app's icon, the title, and below it the source,
// a dot and how long ago. One accessibility element. The texts stand at their own places (no
// positioners): the Recents page makes many of these.
Item {
    id: root

    // { title, name, source, timeAgo, iconSource }
    property var entry: ({})
    // The colours and fonts (a LibraryRecentLook, one for all the rows of a page).
    required property LibraryRecentLook look

    implicitHeight: look.leadHeight(title.implicitHeight, ago.implicitHeight)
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
        font: root.look.titleFont
        color: root.look.titleColor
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
        font: root.look.detailFont
        color: root.look.sourceColor
        Accessible.ignored: true
    }
    Rectangle {
        x: source.x + source.width + 4
        y: ago.y + (ago.implicitHeight - 4) / 2
        width: 4
        height: 4
        radius: 2
        color: root.look.dotColor
    }
    Text {
        id: ago
        x: source.x + source.width + 12
        y: title.implicitHeight
        text: root.entry.timeAgo || ""
        textFormat: Text.PlainText
        font: root.look.detailFont
        color: root.look.timeColor
        Accessible.ignored: true
    }
}
