import QtQuick
import Brenlux.Ui

// The fade at the bottom of a scrolling panel list: the panel's surface colour from clear at the
// top to solid at 60 % of the height. It takes no clicks and is not read out.
Rectangle {
    id: root

    readonly property color base: Theme.colors["color/surface/base"]

    enabled: false
    Accessible.ignored: true
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(root.base.r, root.base.g, root.base.b, 0) }
        GradientStop { position: 0.6; color: root.base }
    }
}
