import QtQuick
import Brenlux.Ui

// One recordable shortcut of the Shortcuts page: the row with its keys box and edit buttons,
// and under it the refusal of the last attempt or the registration status of the shortcut.
Column {
    id: root

    required property QtObject shortcuts
    // The row's state from the presenter: {row, title, description, keys, canRestore, canClear,
    // canRecord, isRecording, message}.
    required property var entry

    width: parent ? parent.width : implicitWidth
    spacing: 12

    PreferenceRow {
        objectName: "shortcutRow-" + root.entry.row
        title: root.entry.title
        description: root.entry.description
        ShortcutKeys {
            objectName: "shortcutKeys-" + root.entry.row
            label: root.entry.title
            keys: root.entry.keys
            canRestore: root.entry.canRestore
            canClear: root.entry.canClear
            canRecord: root.entry.canRecord
            isRecording: root.entry.isRecording
            // The row's width less its insets and a column for the title.
            maximumWidth: root.width - 22 - 12 - 160
            onRecord: root.shortcuts.record(root.entry.row)
            onRestore: root.shortcuts.restore(root.entry.row)
            onClear: root.shortcuts.clear(root.entry.row)
        }
    }
    Text {
        objectName: "shortcutMessage-" + root.entry.row
        visible: root.entry.message.length > 0
        x: 11
        width: parent.width - 22
        text: root.entry.message
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary"]
        wrapMode: Text.Wrap
    }
}
