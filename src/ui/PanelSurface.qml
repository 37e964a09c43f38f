import QtQuick
import QtQuick.Shapes
import Brenlux.Panels
import Brenlux.Ui

// A side panel's content, drawn inside the panel's morphing silhouette. The content gets
// 16 points of padding, and 48 more at the top and bottom where the flares meet the edge.
Item {
    id: surface

    // 0 for the left panel, 1 for the right one.
    property int side: 0
    property color fillColor: Theme.colors["color/surface/base"]
    property real surfaceOpacity: PanelAppearance.surfaceOpacity
    default property alias content: contentArea.data

    readonly property real progress: PanelMorph.progress

    anchors.fill: parent

    PanelSilhouettePath {
        id: outline
        side: surface.side
        progress: surface.progress
        width: surface.width
        height: surface.height
    }

    Shape {
        anchors.fill: parent
        opacity: surface.surfaceOpacity
        ShapePath {
            fillColor: surface.fillColor
            fillRule: ShapePath.WindingFill
            strokeWidth: -1
            PathSvg { path: outline.svgPath }
        }
    }

    // The content, clipped to the silhouette's extent and faded in with the morph.
    Item {
        id: clipper
        x: outline.bounds.x
        y: outline.bounds.y
        width: outline.bounds.width
        height: outline.bounds.height
        clip: true
        opacity: outline.contentOpacity
        visible: opacity > 0

        Item {
            id: contentArea
            x: 16 - clipper.x
            y: 16 + 48 - clipper.y
            width: Math.max(0, surface.width - 32)
            height: Math.max(0, surface.height - 32 - 96)
        }
    }

    function report() {
        const observer = PanelMorph.renderObserver
        if (!observer || !surface.Window.window)
            return
        const origin = surface.mapToGlobal(0, 0)
        // The morph's own value: a change's handlers may run before the bindings that follow it.
        observer.reportFromView(surface.side, PanelMorph.progress, Qt.rect(origin.x, origin.y, surface.width, surface.height),
                                PanelMorph.morphId, PanelMorph.settled)
    }

    // Every drawn frame reports, so a panel moved or shown after its last morph change is
    // reported where and as it is drawn.
    Connections {
        target: surface.Window.window
        function onAfterAnimating() { surface.report() }
    }
    PanelMorph.onChanged: report()
    onWidthChanged: report()
    onHeightChanged: report()
    Component.onCompleted: report()
}
