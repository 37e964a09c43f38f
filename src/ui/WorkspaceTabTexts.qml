import QtQuick
import Brenlux.Ui

// A tab's two lines: its title in the body style over its domain (or another subtitle) in the
// caption style, each on one line.
Column {
    id: root

    property string title
    property string subtitle

    spacing: 0

    Text {
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.body
        color: Theme.colors["color/text/primary-2"]
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        width: root.width
        text: root.subtitle
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary-2"]
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
