import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// Shows one keyboard shortcut in a chip 24 high and at least 84 wide that starts recording when
// clicked, with optional restore and clear buttons. The chip grows with a longer keys text up to
// `maximumWidth` (the whole row included), and only then shortens the text in the middle. It
// records nothing itself: the caller hands it the keys text, the recording state and takes its
// signals.
Row {
    id: root

    property string label
    // The shortcut's display text; empty for no shortcut.
    property string keys
    property bool canRestore: false
    property bool canClear: false
    // Without it the chip is not clickable.
    property bool canRecord: true
    property bool isRecording: false
    property bool showsEditButtons: true
    // The most the whole row (edit buttons and chip) may take; unbounded unless the caller says.
    property real maximumWidth: Number.POSITIVE_INFINITY

    signal restore()
    signal clear()
    signal record()

    spacing: 12

    Row {
        id: editButtons
        visible: root.showsEditButtons
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SettingsIconButton {
            objectName: "shortcutRestore"
            symbol: "arrow.counterclockwise"
            label: qsTr("Restore default shortcut")
            enabled: root.canRestore
            onClicked: root.restore()
        }
        SettingsIconButton {
            objectName: "shortcutClear"
            symbol: "xmark.circle"
            label: qsTr("Clear shortcut")
            enabled: root.canClear
            onClicked: root.clear()
        }
    }

    T.AbstractButton {
        id: chip
        objectName: "shortcutChip"
        anchors.verticalCenter: parent.verticalCenter
        readonly property real roomLeft: root.maximumWidth
                                         - (root.showsEditButtons ? editButtons.implicitWidth + root.spacing : 0)
        implicitWidth: Math.max(84, Math.min(chipText.implicitWidth + 16, roomLeft))
        implicitHeight: 24
        enabled: root.canRecord
        focusPolicy: root.canRecord ? Qt.TabFocus : Qt.NoFocus
        text: Kit.shortcutChipText(root.keys, root.isRecording)
        // The chip's text is its value for assistive technology.
        readonly property string accessibleValue: text
        onClicked: root.record()
        Accessible.role: root.canRecord ? Accessible.Button : Accessible.StaticText
        Accessible.name: root.label
        Accessible.description: Kit.shortcutChipHint(root.canRecord, root.isRecording)

        contentItem: Text {
            id: chipText
            text: chip.text
            textFormat: Text.PlainText
            font: Theme.fonts.caption2Medium
            color: Kit.shortcutChipIsSecondary(root.keys, root.isRecording) ? Theme.colors["Labels/Secondary"]
                                                                            : Theme.colors["color/text/primary-2"]
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }
        background: Rectangle {
            radius: 5
            color: Theme.colors["color/surface/raised-3"]
            border.width: root.isRecording ? 1 : 0
            border.color: Theme.colors["Accents/Blue"]
        }
        KitFocusRing {
            target: chip
            radius: 7
        }
    }
}
