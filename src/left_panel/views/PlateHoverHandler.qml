import QtQuick

// Declared in a list (or the apps screen), it reports the pointer over the list to the list's
// hover plate: over every row and button alike, without taking their own hover away.
HoverHandler {
    // A ListHoverPlate or an AppsHoverPlate.
    required property Item plate

    onPointChanged: {
        if (hovered)
            plate.report(point.scenePosition)
    }
    onHoveredChanged: {
        if (!hovered)
            plate.exit()
    }
}
