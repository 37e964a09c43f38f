import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The right toast's content: the card of what the controller shows now, at the top of the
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

    // A card is made while it shows, so that a screen reader is never given the controls of a
    // card that is not on screen.
    Loader {
        objectName: "undoCard"
        active: root.kind === "undo"
        visible: active
        sourceComponent: ToastUndoCard {
            undoToast: root.toast.undoToast
        }
    }

    Loader {
        objectName: "updateCard"
        active: root.kind === "update"
        visible: active
        sourceComponent: CompanionCard {
            width: 266
            height: 84
            radius: 24

            UpdateOfferCard {
                anchors.fill: parent
                title: root.toast.updateTitle
                detail: root.toast.updateDetail
                offersChoice: root.toast.updateOffersChoice
                progress: root.toast.updateProgress
                onInstall: root.toast.installUpdate()
                onNotNow: root.toast.dismissUpdate()
            }
        }
    }

    Loader {
        objectName: "errorCard"
        active: root.kind === "error"
        visible: active
        sourceComponent: ToastErrorCard {
            message: root.toast.errorMessage
            destination: root.toast.errorDestination
            onActivate: root.toast.openError()
        }
    }
}
