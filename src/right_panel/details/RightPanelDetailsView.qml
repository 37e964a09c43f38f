import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The details window's content: the shown card at the top of the window. The window takes
// the pointer only over the card; the card's hover tells the controller.
Item {
    id: root

    required property QtObject details

    width: 211
    height: details.windowHeight

    CompanionCard {
        id: card
        objectName: "detailsCard"
        width: 211
        height: root.details.cardHeight
        radius: 16
        visible: root.details.kind.length > 0
        opacity: visible ? 1 : 0

        Behavior on opacity {
            enabled: root.details.fades
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }

        HoverHandler {
            onHoveredChanged: root.details.setPointerOverCard(hovered)
        }

        AIUsageDetailsCard {
            objectName: "aiUsageCard"
            visible: root.details.kind === "aiUsage"
            content: root.details.aiUsage
        }
        ActivityDayDetailsCard {
            objectName: "activityCard"
            visible: root.details.kind === "activity"
            content: root.details.activity
        }
    }
}
