import QtQuick
import Brenlux.RightPanel

// The ring's track and arc in a 40-point square, stroked 4 points wide on its circle.
// `fraction` and `fill` each animate on their own; the arc is drawn from 3 o'clock clockwise to
// their product, each held to 0...1, with round ends.
Item {
    id: root

    property string ringID
    property real fraction: 0
    property real fill: 1
    property color color
    property color trackColor
    property int fractionAnimation: 0
    property int fillAnimation: 0
    property var springEasing

    readonly property real drawnEnd: Math.max(0, Math.min(1, fraction)) * Math.max(0, Math.min(1, fill))

    signal drawn(string id, real end)

    Behavior on fraction {
        enabled: root.fractionAnimation > 0
        NumberAnimation { duration: root.fractionAnimation; easing: root.springEasing }
    }
    Behavior on fill {
        enabled: root.fillAnimation > 0
        NumberAnimation { duration: root.fillAnimation; easing.type: Easing.OutCubic }
    }
    onDrawnEndChanged: root.drawn(root.ringID, root.drawnEnd)
    Component.onCompleted: root.drawn(root.ringID, root.drawnEnd)

    // The stroke is centred on the circle of the 40-point square, so it reaches 2 points past it.
    UsageRingStroke {
        objectName: "ringTrack"
        anchors.fill: parent
        anchors.margins: -2
        color: root.trackColor
    }
    UsageRingStroke {
        objectName: "ringArc"
        anchors.fill: parent
        anchors.margins: -2
        visible: root.drawnEnd > 0
        color: root.color
        sweep: root.drawnEnd
    }
}
