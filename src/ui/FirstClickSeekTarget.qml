import QtQuick
import Brenlux.Ui

// An invisible strip that reports, once on release, where along its width a click landed
// (0...1). Releases up to 4 points outside still count; a strip without width never reports.
MouseArea {
    id: root

    readonly property bool widgetControl: true

    signal seek(real fraction)

    preventStealing: true
    onReleased: function (mouse) {
        const fraction = Kit.seekFraction(mouse.x, mouse.y, width, height)
        if (fraction >= 0)
            root.seek(fraction)
    }
}
