import QtQuick
import QtQuick.Shapes
import Brenlux.Ui

// Where the lifted widget will land: a dashed outline of its size, or with reduce motion a
// 2-tall line between the widgets.
Item {
    id: root

    property var mark: ({})
    readonly property bool shown: mark.shown === true
    readonly property bool line: mark.line === true

    objectName: "rightPanelDropMark"
    visible: shown
    y: shown ? mark.y : 0
    height: shown ? mark.height : 0

    function roundedRect(x, y, w, h, r) {
        r = Math.max(0, Math.min(r, w / 2, h / 2))
        return "M" + (x + r) + "," + y + " H" + (x + w - r) + " A" + r + "," + r + " 0 0 1 " + (x + w) + "," + (y + r)
            + " V" + (y + h - r) + " A" + r + "," + r + " 0 0 1 " + (x + w - r) + "," + (y + h)
            + " H" + (x + r) + " A" + r + "," + r + " 0 0 1 " + x + "," + (y + h - r)
            + " V" + (y + r) + " A" + r + "," + r + " 0 0 1 " + (x + r) + "," + y + " Z"
    }

    // Its line and outline are made only while a widget is lifted.
    Loader {
        anchors.fill: parent
        active: root.shown
        sourceComponent: Item {
            Rectangle {
                objectName: "dropLine"
                visible: root.line
                anchors.fill: parent
                radius: height / 2
                color: Theme.colors["color/border/subtle-6"]
            }

            Shape {
                objectName: "dropOutline"
                visible: !root.line
                x: -4
                width: root.width + 8
                height: root.height
                ShapePath {
                    strokeColor: Theme.colors["color/border/subtle-6"]
                    strokeWidth: 1
                    fillColor: "transparent"
                    strokeStyle: ShapePath.DashLine
                    dashPattern: [3, 2]
                    capStyle: ShapePath.FlatCap
                    joinStyle: ShapePath.MiterJoin
                    PathSvg { path: root.roundedRect(0.5, 0.5, Math.max(0, root.width + 7), Math.max(0, root.height - 1), 16) }
                }
            }
        }
    }
}
