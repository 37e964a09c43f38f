import QtQuick
import Brenlux.Ui

// The card that offers to undo a removal before its deadline: the kit's notification toast
// drawn from a LibraryUndoToast (`undoToast`), which says what it shows, counts the bar down
// and does what Undo asks. Where the card stands and when it goes is its host's affair.
NotificationToast {
    id: root

    required property QtObject undoToast

    width: undoToast.width
    message: undoToast.message
    accessibilityMessage: undoToast.fullMessage
    actionTitle: qsTr("Undo")
    actionAccessibilityLabel: undoToast.undoLabel
    progress: undoToast.progress
    track: "light"
    onAction: undoToast.undoPressed()
}
