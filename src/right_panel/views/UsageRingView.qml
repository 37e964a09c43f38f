import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel

// One usage ring: a 44-point gauge, the tool's logo in its centre and, when asked, the
// percentage 8 points under it. The ring's values and the drawn end of its arc come from the
// UsageRingArc it is (see UsageRingArc.h); the column's parts are placed by hand, so that a ring
// makes only the items it draws. The host reads the ring out loud: nothing here is announced.
UsageRingArc {
    id: root

    property bool showsPercentage: true
    // The theme is read here once for the whole ring (each object that reads it follows the
    // window's appearance on its own).
    readonly property color trackColor: Theme.colors["color/surface/raised-3"]
    readonly property color accentColor: Theme.colors[root.accent]
    readonly property color labelColor: Theme.colors["color/text/primary-2"]
    readonly property font labelFont: Theme.fonts.callout

    objectName: "usageRing"
    width: 44
    height: label.visible && label.height > 0 ? 52 + label.height : 44

    // Both strokes are centred on the circle inscribed 2 points inside the 44-point box.
    UsageRingStroke {
        objectName: "ringTrack"
        width: 44
        height: 44
        color: root.trackColor
    }
    UsageRingStroke {
        objectName: "ringArc"
        width: 44
        height: 44
        visible: root.drawnEnd > 0
        color: root.accentColor
        sweep: root.drawnEnd
    }
    KitIcon {
        objectName: "ringLogo"
        // Centred in the box the way a centring anchor places an item: one whose whole width
        // (height) is odd leans half a point left (up), which keeps such a logo on whole pixels.
        x: 22 - (Math.floor(width) % 2 === 1 ? (width + 1) / 2 : width / 2)
        y: 22 - (Math.floor(height) % 2 === 1 ? (height + 1) / 2 : height / 2)
        name: root.logo
        width: root.logoWidth
        height: root.logoHeight
    }
    Text {
        id: label
        objectName: "ringLabel"
        y: 52
        width: 44
        height: root.showsPercentage ? 15 : 0
        visible: opacity > 0
        opacity: root.showsPercentage ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.label
        font: root.labelFont
        color: root.labelColor
        Accessible.ignored: true
    }
}
