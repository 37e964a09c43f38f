import QtQuick
import Brenlux.Ui

// What a library page shows when it has nothing to list: a title and a message, centred.
Column {
    id: root

    property string title
    property string message
    // The lower limits of the card variant: a message at most this wide (0: the full width)
    // and a block at least this high.
    property real messageWidth: 0
    property real minimumHeight: 0
    property font titleFont: Theme.fonts.title3
    property int gap: 10
    property int padding: 41

    width: parent ? parent.width : 300
    topPadding: Math.max(padding, (minimumHeight - titleText.implicitHeight - gap - messageText.implicitHeight) / 2)
    bottomPadding: topPadding
    spacing: gap
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ". " + message

    Text {
        id: titleText
        width: root.width
        text: root.title
        font: root.titleFont
        color: Theme.colors["color/text/primary-2"]
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }
    Text {
        id: messageText
        x: (root.width - width) / 2
        width: root.messageWidth > 0 ? Math.min(root.messageWidth, root.width) : root.width
        text: root.message
        font: Theme.fonts.subheadline
        color: Theme.colors["color/text/secondary"]
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }
}
