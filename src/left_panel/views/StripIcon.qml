import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// One app of the strip: a transparent 24-point slot (the icon layer draws the icon over it) that
// opens the app when it can be opened and shows the app's name after the pointer rests on it.
Item {
    id: root

    // An app row of LeftPanelViewData.
    required property var row
    required property AppStripScroll scroll
    required property StripTooltips tooltips

    signal activated(string id)

    objectName: "stripSlot:" + row.id
    width: 24
    height: 24

    HoverTooltip {
        id: tooltip
        onIsShownChanged: root.tooltips.setShown(isShown, root.row.id)
    }

    HoverHandler {
        onHoveredChanged: tooltip.setHovering(hovered)
    }

    StaticRowButton {
        objectName: "stripIcon:" + root.row.id
        anchors.fill: parent
        enabled: root.row.actionable
        focusPolicy: Qt.NoFocus
        Accessible.name: root.row.stripLabel
        Accessible.description: root.row.stripHint
        // The click that ends a sideways drag of the strip does not open the app.
        onClicked: {
            if (root.scroll.permitsActivation)
                root.activated(root.row.id)
        }
    }

    Component.onDestruction: {
        tooltip.hide()
        if (tooltips.shownAppID === row.id)
            tooltips.shownAppID = ""
    }
}
