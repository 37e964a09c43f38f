import QtQuick
import Brenlux.Ui

// Holds a control that sits behind an open popover: while `active` it is softly blurred,
// takes no clicks and is hidden from assistive technology. The control itself is hidden
// meanwhile (an assistive technology neither lists nor presses it) and its blurred image
// stands in its place.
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
        visible: !root.shielded
        Accessible.ignored: root.shielded
    }
    // A low-resolution image, smoothly scaled back up, reads as a light blur and works with
    // every scene graph backend.
    ShaderEffectSource {
        objectName: "popoverBlur"
        anchors.fill: parent
        visible: root.shielded
        live: visible
        sourceItem: visible ? holder : null
        smooth: true
        textureSize: Qt.size(Math.max(1, Math.round(width / 2.5)), Math.max(1, Math.round(height / 2.5)))
        Accessible.ignored: true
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
