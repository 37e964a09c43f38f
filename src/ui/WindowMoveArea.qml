import QtQuick

// Where a window that draws its own frame is moved from: a drag moves the window, a double click
// maximizes it (or gives it back its size). Laid under the controls of its strip (a title bar's
// buttons stand above it), so they take their own clicks; in a window with a title bar of the
// window manager's it does nothing.
Item {
    id: root

    // True when the window has no title bar of the window manager's.
    property bool drawsWindowFrame: false

    function checkWindowFrame() {
        const window = root.Window.window
        drawsWindowFrame = window !== null && (window.flags & Qt.FramelessWindowHint) !== 0
    }
    Component.onCompleted: checkWindowFrame()
    Window.onWindowChanged: checkWindowFrame()

    function toggleMaximized() {
        const window = root.Window.window
        if (window.visibility === Window.Maximized)
            window.showNormal()
        else
            window.showMaximized()
    }

    DragHandler {
        enabled: root.drawsWindowFrame
        target: null
        // Also when the press went to a view below the strip (a page scrolled under the bar).
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: if (active) root.Window.window.startSystemMove()
    }
    TapHandler {
        enabled: root.drawsWindowFrame
        // The press is the strip's: it reaches nothing below it.
        gesturePolicy: TapHandler.WithinBounds
        onDoubleTapped: root.toggleMaximized()
    }
}
