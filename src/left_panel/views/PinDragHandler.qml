import QtQuick
import Brenlux.LeftPanel

// The sideways drag of a pinnable row, fed to its RowPinDrag in window coordinates: activation
// starts the gesture, moves are changes, a plain release ends it. The list keeps vertical drags,
// which take the grab away and end the gesture without a release.
DragHandler {
    id: handler

    required property RowPinDrag rowDrag

    target: null
    dragThreshold: 4
    yAxis.enabled: false

    function translation(point) {
        return Qt.point(point.scenePosition.x - point.scenePressPosition.x,
                        point.scenePosition.y - point.scenePressPosition.y)
    }

    onActiveChanged: {
        if (active) {
            rowDrag.gestureStarted()
            rowDrag.moved(translation(centroid))
        } else {
            rowDrag.gestureEnded()
        }
    }
    onCentroidChanged: {
        if (active)
            rowDrag.moved(translation(centroid))
    }
    // A plain ungrab is the release; a cancelled or taken-over grab ends the gesture without it.
    onGrabChanged: (transition, point) => {
        if (transition === PointerDevice.UngrabExclusive)
            rowDrag.released(point.scenePosition, translation(point))
    }
}
