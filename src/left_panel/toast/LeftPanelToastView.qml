import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The left toast's content: the card of what the controller shows now, at the top of the
// 266 x 100 window; the window takes the pointer only over the visible card.
Item {
    id: root

    required property QtObject toast

    readonly property string kind: toast.kind
    readonly property bool animates: toast.toastState.animatesChanges

    width: 266
    height: 100

    Behavior on opacity {
        enabled: root.animates
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }
    opacity: toast.toastState.isPanelShown ? 1 : 0

    // A change of card fades the old one out and the new one in (at once under reduce motion).
    component CardFade: NumberAnimation { duration: 200; easing.type: Easing.OutCubic }

    // A card is made while it shows (and while it fades out), so that a screen reader is never
    // given the controls of a card that is not on screen.
    Loader {
        objectName: "undoCard"
        opacity: root.kind === "undo" ? 1 : 0
        visible: opacity > 0
        active: opacity > 0
        Behavior on opacity { enabled: root.animates; CardFade {} }
        sourceComponent: ToastUndoCard {
            undoToast: root.toast.undoToast
        }
    }

    Loader {
        objectName: "offerCard"
        opacity: root.kind === "sessionOffer" ? 1 : 0
        visible: opacity > 0
        active: opacity > 0
        Behavior on opacity { enabled: root.animates; CardFade {} }
        sourceComponent: CompanionCard {
            width: 266
            height: 84
            radius: 24

            SessionOfferCard {
                anchors.fill: parent
                counts: root.toast.sessionOfferCounts
                onReopen: root.toast.reopenSession()
                onNotNow: root.toast.dismissSessionOffer()
            }
        }
    }

    Loader {
        objectName: "errorCard"
        opacity: root.kind === "error" ? 1 : 0
        visible: opacity > 0
        active: opacity > 0
        Behavior on opacity { enabled: root.animates; CardFade {} }
        sourceComponent: ToastErrorCard {
            message: root.toast.errorMessage
            destination: root.toast.errorDestination
            onActivate: root.toast.openError()
        }
    }
}
