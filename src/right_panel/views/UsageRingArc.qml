import QtQuick
import QtQuick.Shapes

// The ring's track and arc in a 40-point square. `fraction` and `fill` each animate on their
// own; the arc is drawn from 3 o'clock clockwise to their product, each held to 0...1.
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

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: root.trackColor
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc { centerX: 20; centerY: 20; radiusX: 20; radiusY: 20; startAngle: 0; sweepAngle: 360 }
        }
    }
    Shape {
        objectName: "ringArc"
        anchors.fill: parent
        visible: root.drawnEnd > 0
        ShapePath {
            strokeColor: root.color
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.MiterJoin
            PathAngleArc {
                centerX: 20
                centerY: 20
                radiusX: 20
                radiusY: 20
                startAngle: 0
                sweepAngle: 360 * root.drawnEnd
            }
        }
    }
}
