import QtQuick
import Brenlux.Ui

// Holds a control that sits behind an open popover: while `active` it is softly blurred,
// takes no clicks and is hidden from assistive technology.
Item {
    id: root

    property bool active: false
    default property alias content: holder.data

    // Turning off waits for the end of the current event, so that the click that closed
    // the popover (an outside click, handled before delivery) does not also land here.
    property bool shielded: false
    Component.onCompleted: shielded = active
    onActiveChanged: {
        if (active)
            shielded = true
        else
            Qt.callLater(function () { root.shielded = root.active })
    }

    Item {
        id: holder
        anchors.fill: parent
        // A low-resolution layer, smoothly scaled back up, reads as a light blur and works
        // with every scene graph backend.
        layer.enabled: root.active
        layer.smooth: true
        layer.textureSize: Qt.size(Math.max(1, Math.round(width / 2.5)), Math.max(1, Math.round(height / 2.5)))
        Accessible.ignored: root.active
    }
    MouseArea {
        objectName: "popoverBlocker"
        anchors.fill: parent
        enabled: root.shielded
        visible: root.shielded
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }
}
