import QtQuick
import Brenlux.Panels

// The undo card of a side panel's toast: 71 high at the top of the 266 x 100 toast window,
// drawn by LibraryUndoToast.qml from a LibraryUndoToast (its texts, countdown and Undo).
CompanionCard {
    id: root

    required property QtObject undoToast

    width: 266
    height: 71
    radius: 24

    LibraryUndoToast {
        objectName: "undoToast"
        width: 266
        height: 71
        undoToast: root.undoToast
    }
}
