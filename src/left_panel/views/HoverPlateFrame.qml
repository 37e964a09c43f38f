import QtQuick
import Brenlux.Ui

// The plate a list's tracker placed ({plateX, plateY, plateWidth, plateHeight, clipX, clipY,
// clipWidth, clipHeight, radius}, empty for none): the clip frame and the plate inside it,
// offset so that a side cut at the list's edge is straight.
Item {
    id: root

    property var plate: ({})

    visible: plate.id !== undefined
    x: plate.clipX || 0
    y: plate.clipY || 0
    width: plate.clipWidth || 0
    height: plate.clipHeight || 0
    clip: true

    Rectangle {
        x: (root.plate.plateX || 0) - (root.plate.clipX || 0)
        y: (root.plate.plateY || 0) - (root.plate.clipY || 0)
        width: root.plate.plateWidth || 0
        height: root.plate.plateHeight || 0
        radius: root.plate.radius || 12
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-2"]
    }
}
