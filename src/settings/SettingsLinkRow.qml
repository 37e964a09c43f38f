import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// A settings row that is one button as a whole, with a chevron at its trailing side: it opens
// a sub-page or a link.
T.AbstractButton {
    id: root

    property string title
    property string description
    property string hint

    width: parent ? parent.width : implicitWidth
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    focusPolicy: Qt.TabFocus
    opacity: Kit.pressedOpacity(pressed)
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: hint

    contentItem: PreferenceRow {
        id: row
        title: root.title
        description: root.description
        KitIcon {
            width: 9
            height: 14
            name: "symbol:chevron.right"
            tint: Theme.colors["color/text/secondary"]
        }
    }
    KitFocusRing {
        target: root
        radius: 19
    }
}
