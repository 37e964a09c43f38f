import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The details window's content: the shown card at the top of the window. The window takes
// the pointer only over the card; the card's hover tells the controller. A card that goes
// fades out with the contents it had, and takes no pointer while it fades.
Item {
    id: root

    required property QtObject details

    readonly property bool shown: details.kind.length > 0
    // The last card shown, kept for its fade-out.
    property string kind: ""
    property var aiUsage: ({})
    property var activity: ({})
    property real cardHeight: 0

    function keep() {
        if (!root.shown)
            return
        root.kind = details.kind
        root.aiUsage = details.aiUsage
        root.activity = details.activity
        root.cardHeight = details.cardHeight
    }
    Component.onCompleted: keep()
    Connections {
        target: root.details
        function onChanged() { root.keep() }
    }

    width: 211
    height: details.windowHeight

    CompanionCard {
        id: card
        objectName: "detailsCard"
        width: 211
        height: root.cardHeight
        radius: 16
        enabled: root.shown
        visible: opacity > 0
        opacity: root.shown ? 1 : 0

        Behavior on opacity {
            enabled: root.details.fades
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }

        HoverHandler {
            onHoveredChanged: root.details.setPointerOverCard(hovered)
        }

        AIUsageDetailsCard {
            objectName: "aiUsageCard"
            visible: root.kind === "aiUsage"
            content: root.aiUsage
        }
        ActivityDayDetailsCard {
            objectName: "activityCard"
            visible: root.kind === "activity"
            content: root.activity
        }
    }
}
