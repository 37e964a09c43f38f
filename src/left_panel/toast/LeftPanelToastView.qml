import QtQuick
import Brenlux.Panels
import Brenlux.Ui
import "qrc:/library/window"

// The left toast's content: the card of what the controller shows now, at the top of the
// 266 x 84 window; the window takes the pointer only over the visible card.
Item {
    id: root

    required property QtObject toast

    readonly property string kind: toast.kind
    readonly property bool animates: toast.toastState.animatesChanges

    width: 266
    height: 84

    Behavior on opacity {
        enabled: root.animates
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }
    opacity: toast.toastState.isPanelShown ? 1 : 0

    CompanionCard {
        objectName: "undoCard"
        width: 266
        height: 71
        radius: 24
        visible: root.kind === "undo"

        LibraryUndoToast {
            objectName: "undoToast"
            height: 71
            undoToast: root.toast.undoToast
        }
    }

    CompanionCard {
        objectName: "offerCard"
        width: 266
        height: 84
        radius: 24
        visible: root.kind === "sessionOffer"

        SessionOfferCard {
            anchors.fill: parent
            counts: root.toast.sessionOfferCounts
            onReopen: root.toast.reopenSession()
            onNotNow: root.toast.dismissSessionOffer()
        }
    }

    CompanionCard {
        objectName: "errorCard"
        width: 266
        height: 84
        radius: 24
        visible: root.kind === "error"

        PanelErrorAlertCard {
            anchors.fill: parent
            message: root.toast.errorMessage
            destination: root.toast.errorDestination
            onActivate: root.toast.openError()
        }
    }
}
