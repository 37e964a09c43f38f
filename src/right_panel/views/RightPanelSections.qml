import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel

// The scrollable sections: the title, then a stack of fixed height holding one row per widget,
// each moved to its top by an offset (never re-flowed), and the drop mark while a widget is
// lifted. The viewport's and the stack's frames in the window go to the model on every change.
Item {
    id: root

    required property RightPanelViewData viewData
    // How far the sections' top lies below the window's top (the panel's surface moves).
    property real windowOffset: 0
    readonly property alias flickable: flickable
    readonly property alias stack: stack

    // Scrolls while a lifted widget's pointer nears the top or bottom edge.
    Loader {
        active: root.viewData.dropMark.shown === true
        sourceComponent: RightPanelEdgeScroller {
            objectName: "edgeScroller"
            model: root.viewData.model
            flickable: flickable
        }
    }

    Flickable {
        id: flickable
        objectName: "rightPanelScroll"
        x: -6
        width: root.width + 12
        height: root.height
        clip: true
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        // The frame of the visible area in the window.
        readonly property rect windowFrame: {
            void (root.windowOffset)
            const origin = flickable.mapToItem(null, 0, 0)
            return Qt.rect(origin.x, origin.y, width, height)
        }
        onWindowFrameChanged: root.viewData.reportViewport(windowFrame)
        Component.onCompleted: root.viewData.reportViewport(windowFrame)

        Column {
            id: column
            x: 6
            width: root.width

            RightPanelTitle { width: column.width }

            Item {
                id: stack
                objectName: "rightPanelStack"
                width: column.width
                height: root.viewData.stackHeight

                readonly property rect windowFrame: {
                    void (root.windowOffset)
                    void (flickable.contentY)
                    void (stack.y)
                    void (column.y)
                    const origin = stack.mapToItem(null, 0, 0)
                    return Qt.rect(origin.x, origin.y, width, height)
                }
                onWindowFrameChanged: root.viewData.reportContainer(windowFrame)
                Component.onCompleted: root.viewData.reportContainer(windowFrame)

                RightPanelDropMark {
                    width: stack.width
                    mark: root.viewData.dropMark
                }

                Repeater {
                    model: root.viewData.rowWidgets
                    delegate: RightPanelRow {
                        viewData: root.viewData
                        width: stack.width
                        stackWindowFrame: stack.windowFrame
                    }
                }
            }
        }
    }
}
