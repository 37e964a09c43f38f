import QtQuick
import Brenlux.Ui

// One usage ring: a 44-point gauge, the tool's logo in its centre and, when asked, the
// percentage under it. The shown fraction and the fill animate apart (each with the animation
// the host gives it) and meet in the arc's drawn end, which is told to `drawn` on every frame.
Column {
    id: root

    property string ringID
    property real fraction: 0
    property string accent: "color/accent/orange"
    property string logo
    property real logoWidth: 0
    property real logoHeight: 0
    property string label
    property string spoken
    property bool showsPercentage: true
    property real fill: 1
    // Lengths of the running change's animations in milliseconds; 0 jumps.
    property int fractionAnimation: 0
    property int fillAnimation: 0
    property var springEasing

    signal drawn(string id, real end)

    objectName: "usageRing"
    width: 44
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: spoken

    Item {
        objectName: "ringBox"
        width: 44
        height: 44

        UsageRingArc {
            id: arc
            x: 2
            y: 2
            width: 40
            height: 40
            ringID: root.ringID
            fraction: root.fraction
            fill: root.fill
            color: Theme.colors[root.accent]
            trackColor: Theme.colors["color/surface/raised-3"]
            fractionAnimation: root.fractionAnimation
            fillAnimation: root.fillAnimation
            springEasing: root.springEasing
            onDrawn: (id, end) => root.drawn(id, end)
        }
        KitIcon {
            objectName: "ringLogo"
            anchors.centerIn: parent
            name: root.logo
            width: root.logoWidth
            height: root.logoHeight
        }
    }

    Text {
        objectName: "ringLabel"
        width: 44
        height: root.showsPercentage ? 15 : 0
        visible: opacity > 0
        opacity: root.showsPercentage ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.label
        font: Theme.fonts.callout
        color: Theme.colors["color/text/primary-2"]
        Accessible.ignored: true
    }
}
