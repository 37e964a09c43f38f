import QtQuick
import Brenlux.Ui

// The grip of a row in the library's reorder lists (the widget order, the workspace editor): the
// menu image in a 16-point frame, tinted; the list's grip area reaches 4 points beyond it. Tab
// reaches it (it takes no focus on a click, so its ring shows only for the keyboard); ↑ and ↓
// move its row, as the accessibility actions Move Up and Move Down do. The list hands it `item`
// and `row`.
Item {
    id: handle

    property var item
    property var row
    // The spoken name ("Reorder Music") and the help text.
    property string label
    property string helpText
    // The ring follows the focus, which only the keyboard (or a move that keeps it) gives.
    readonly property bool visualFocus: activeFocus

    implicitWidth: 16
    implicitHeight: 16
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: helpText
    Accessible.focusable: true
    Accessible.onScrollUpAction: moveBy(-1)
    Accessible.onScrollDownAction: moveBy(1)
    Keys.onUpPressed: moveBy(-1)
    Keys.onDownPressed: moveBy(1)

    // A refused move (the first row up, the last down) does nothing.
    function moveBy(step) {
        if (!row)
            return
        if (step < 0 && row.canMoveUp)
            row.moveUp()
        else if (step > 0 && row.canMoveDown)
            row.moveDown()
    }

    KitIcon {
        anchors.fill: parent
        name: "icon/menu"
        tint: Theme.colors["color/icon/secondary-8"]
    }
    KitToolTip {
        visible: grip.hovered && handle.helpText.length > 0
        text: handle.helpText
    }
    HoverHandler {
        id: grip
    }
    KitFocusRing {
        target: handle
    }
}
