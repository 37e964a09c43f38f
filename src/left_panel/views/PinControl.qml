import QtQuick
import Brenlux.Ui

// The pin at the trailing edge of a pinned row: a full pin that drains as a left drag nears its
// threshold ("Unpin"), or the outline pin of a pending unpin ("Pin again").
StaticRowButton {
    id: root

    // "pinned" or "pendingUnpin"
    required property string marker
    required property string title
    // Height of the filled part (24 when full) and opacity of the outline over it.
    property real drainHeight: 24
    property real drainOutline: 0
    // A plate is shown behind the row: drawn in the strong icon colour, which stands out on the
    // plate in both appearances (the surface colour would all but vanish on it).
    property bool onPlate: false
    readonly property color tint: Theme.colors[onPlate ? "color/icon/primary-2" : "color/icon/secondary-2"]

    objectName: "pinControl"
    width: 24
    height: 24
    focusPolicy: Qt.NoFocus
    Accessible.name: marker === "pendingUnpin" ? qsTr("Pin %1 again").arg(title) : qsTr("Unpin %1").arg(title)

    KitToolTip {
        visible: root.hovered
        text: root.marker === "pendingUnpin" ? qsTr("Pin again") : qsTr("Unpin")
    }

    contentItem: Item {
        implicitWidth: 24
        implicitHeight: 24

        KitIcon {
            objectName: "pinOutline"
            anchors.fill: parent
            name: "icon/pin-regular"
            tint: root.tint
            opacity: root.marker === "pendingUnpin" ? 1 : Math.min(1, root.drainOutline)
        }
        Item {
            objectName: "pinFill"
            visible: root.marker === "pinned"
            anchors.bottom: parent.bottom
            width: parent.width
            height: root.drainHeight
            clip: true

            KitIcon {
                anchors.bottom: parent.bottom
                width: 24
                height: 24
                name: "icon/pin-filled"
                tint: root.tint
            }
        }
    }
}
