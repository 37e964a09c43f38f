import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The undo card of a panel toast: 71 high at the top of the 266 x 84 toast window, fed by a
// LibraryUndoToast (its texts, its countdown and its Undo).
CompanionCard {
    id: root

    required property QtObject undoToast

    width: 266
    height: 71
    radius: 24

    NotificationToast {
        objectName: "undoToast"
        width: 266
        height: 71
        message: root.undoToast.message
        accessibilityMessage: root.undoToast.fullMessage
        actionTitle: qsTr("Undo")
        actionAccessibilityLabel: root.undoToast.undoLabel
        progress: root.undoToast.progress
        track: "light"
        onAction: root.undoToast.undoPressed()
    }
}
