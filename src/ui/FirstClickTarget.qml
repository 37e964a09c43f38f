import QtQuick
import Brenlux.Ui

// An invisible hit area that acts on the very first press, also in a panel that does not
// have the keyboard focus: pressed while the pointer is held inside it, `activated` on a
// release inside. A press that began elsewhere is ignored.
MouseArea {
    id: root

    property bool isPressed: false
    // The marker by which a press layer lets clicks through to this control.
    readonly property bool widgetControl: true

    signal activated()

    preventStealing: true
    onPressed: root.isPressed = true
    onPositionChanged: if (pressed) root.isPressed = containsMouse
    onCanceled: root.isPressed = false
    onReleased: function (mouse) {
        root.isPressed = false
        if (mouse.x >= 0 && mouse.y >= 0 && mouse.x <= width && mouse.y <= height)
            root.activated()
    }
}
