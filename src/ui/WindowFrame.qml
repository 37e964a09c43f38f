import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The frame a window draws for itself when the window manager draws none (the window is
// frameless and the view runs to its top edge under its own title strip): the top of the sidebar
// that moves the window (a double click maximizes it), the close and minimize buttons in the room above
// the sidebar, a hairline around the window and the edges and corners that resize it. Laid
// over the whole view, last, so its grips stay on top; in a window with a title bar of the
// window manager's it draws nothing.
Item {
    id: root

    // The width of the sidebar, whose top moves the window beside the title strip.
    property real sidebarWidth: 240

    // True when the window has no title bar of the window manager's.
    readonly property alias drawsWindowFrame: sidebarMove.drawsWindowFrame
    // How far in from each side the window's edges take a drag to resize it.
    readonly property int edgeGripThickness: 4

    anchors.fill: parent

    // The top of the sidebar, above its rows, moves the window (a double click maximizes it); the
    // toolbar beside it moves it from under its own controls (WindowToolbar).
    WindowMoveArea {
        id: sidebarMove
        objectName: "sidebarMoveArea"
        width: root.sidebarWidth
        height: 44
    }

    Row {
        objectName: "windowButtons"
        visible: root.drawsWindowFrame
        x: 18
        y: 16
        spacing: 8

        Repeater {
            model: [{ "name": "close", "label": qsTr("Close") }, { "name": "minimize", "label": qsTr("Minimize") }]
            delegate: T.AbstractButton {
                id: frameButton
                required property var modelData
                objectName: "window-" + modelData.name
                width: 14
                height: 14
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                onClicked: {
                    if (modelData.name === "close")
                        root.Window.window.close()
                    else
                        root.Window.window.showMinimized()
                }
                background: Rectangle {
                    radius: width / 2
                    color: frameButton.hovered ? Theme.colors["color/text/secondary"] : Theme.colors["color/surface/raised-3"]
                    border.width: 1
                    border.color: Theme.colors["color/border/subtle-6"]
                }
                // A cross or a dash, drawn in the button's middle.
                Repeater {
                    model: frameButton.modelData.name === "close" ? [45, -45] : [0]
                    delegate: Rectangle {
                        required property int modelData
                        anchors.centerIn: parent
                        width: 7
                        height: 1.5
                        radius: 0.75
                        rotation: modelData
                        color: frameButton.hovered ? Theme.colors["Window Background"] : Theme.colors["color/text/primary-2"]
                    }
                }
            }
        }
    }

    // A hairline around the window, which has no frame of the window manager's.
    Rectangle {
        anchors.fill: parent
        visible: root.drawsWindowFrame
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }

    // Edges and corners resize the window.
    Repeater {
        model: root.drawsWindowFrame ? [Qt.LeftEdge, Qt.RightEdge, Qt.TopEdge, Qt.BottomEdge,
                                        Qt.LeftEdge | Qt.TopEdge, Qt.RightEdge | Qt.TopEdge,
                                        Qt.LeftEdge | Qt.BottomEdge, Qt.RightEdge | Qt.BottomEdge] : []
        delegate: Item {
            id: grip
            required property int modelData
            readonly property bool atLeft: (modelData & Qt.LeftEdge) !== 0
            readonly property bool atRight: (modelData & Qt.RightEdge) !== 0
            readonly property bool atTop: (modelData & Qt.TopEdge) !== 0
            readonly property bool atBottom: (modelData & Qt.BottomEdge) !== 0
            readonly property int thickness: atLeft + atRight + atTop + atBottom > 1 ? 10 : root.edgeGripThickness
            x: atRight ? root.width - thickness : 0
            y: atBottom ? root.height - thickness : 0
            width: atLeft || atRight ? thickness : root.width
            height: atTop || atBottom ? thickness : root.height
            HoverHandler {
                cursorShape: (grip.atLeft && grip.atTop) || (grip.atRight && grip.atBottom) ? Qt.SizeFDiagCursor
                           : (grip.atRight && grip.atTop) || (grip.atLeft && grip.atBottom) ? Qt.SizeBDiagCursor
                           : grip.atLeft || grip.atRight ? Qt.SizeHorCursor : Qt.SizeVerCursor
            }
            DragHandler {
                target: null
                grabPermissions: PointerHandler.CanTakeOverFromAnything
                onActiveChanged: if (active) root.Window.window.startSystemResize(grip.modelData)
            }
        }
    }
}
