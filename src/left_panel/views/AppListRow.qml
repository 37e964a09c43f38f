import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel
import Brenlux.LibraryMenus

// One app row, 24 points high (29 with a window line): the icon and the name at the leading
// edge; the pin control, the number of windows and tabs and the disclosure chevron at the
// trailing edge. A click anywhere
// on an actionable row reports `activated`; a row that cannot be opened takes no click but still
// pins, drags to pin and opens its menu.
StaticRowButton {
    id: root

    // An app row of LeftPanelViewData (id, name, iconSource, letter, countText, actionable,
    // expandable, label, hint, marker, pinActionLabel).
    required property var row
    property bool isExpanded: false
    property bool isSelected: false
    property real chromeOpacity: 1.0
    // False where an icon layer draws the icon over the row's 24-point slot.
    property bool drawsIcon: true
    // Pins, drag to pin and the menu need the view data.
    property LeftPanelViewData viewData: null
    // The panel surface in window coordinates: a drag released outside it does nothing.
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)
    // The apps screen's plate is behind this row.
    property bool underPointer: false
    // The list's focus register; the expanded view's header has none.
    property LeftPanelFocusedRow keyboardFocus: null

    readonly property bool hasAction: isExpanded || row.actionable
    readonly property string marker: row.marker !== undefined ? row.marker : "none"
    readonly property bool isMenuTarget: viewData !== null && viewData.menuTargetID === row.id
    // The apps screen's plate stays under a dragged row that can have one, so the pin is drawn
    // for the plate during the drag.
    readonly property bool pinDragOnPlate: hasAction
    readonly property bool hasPinPlate: marker !== "pendingUnpin"
        && ((pinDrag.holdsDrag || (pinDrag.leftward && pinDrag.readiness > 0)) ? pinDragOnPlate : underPointer && hasAction)
    // Where the icon slot sits in the row: moved by the menu mark and a right drag.
    readonly property real iconIndent: isMenuTarget ? 14 : 32 * (pinDrag.leftward ? 0 : slide)
    readonly property string pinState: marker === "pinned" ? qsTr("Pinned") : marker === "pendingUnpin" ? qsTr("Unpinned") : ""

    property real slide: pinDrag.slide
    Behavior on slide {
        enabled: pinDrag.settling
        NumberAnimation { duration: pinDrag.settleDuration; easing.type: Easing.OutCubic }
    }
    property real readiness: pinDrag.readiness
    Behavior on readiness {
        enabled: pinDrag.settling
        NumberAnimation { duration: pinDrag.settleDuration; easing.type: Easing.OutCubic }
    }

    signal activated(string id)

    readonly property bool twoLines: (row.windowLine || "").length > 0

    objectName: "appRow:" + row.id
    height: twoLines ? 29 : 24
    focusPolicy: hasAction ? Qt.TabFocus : Qt.NoFocus
    hoverEnabled: hasAction
    Accessible.name: row.label
    Accessible.description: [pinState, row.hint].filter(text => text.length > 0).join(". ")
    // Qt Quick has no named accessibility actions: the row is checkable while it has a pin and
    // its toggle action is the pin action.
    Accessible.checkable: marker !== "none"
    Accessible.checked: marker === "pinned"
    Accessible.onToggleAction: {
        if (root.viewData)
            root.viewData.performPinAction(root.row.id)
    }
    onClicked: {
        if (root.hasAction && pinDrag.allowsClick())
            root.activated(root.row.id)
    }

    // The row's probe in the list's focus register, under the showing it was drawn for.
    function register() {
        if (keyboardFocus && viewData && hasAction)
            keyboardFocus.addRow(root, "app", row.id, viewData)
    }
    Component.onCompleted: register()
    Component.onDestruction: {
        if (keyboardFocus)
            keyboardFocus.removeRow(root, "app", row.id)
    }
    Connections {
        target: root.keyboardFocus ? root.viewData : null
        function onKeyboardEpochChanged() { root.register() }
    }

    RowPinDrag {
        id: pinDrag
        viewData: root.viewData
        rowID: root.viewData ? root.row.id : ""
        panelBounds: root.panelBounds
    }

    PinDragHandler {
        rowDrag: pinDrag
        enabled: root.viewData !== null
    }

    // The keyboard selection's plate; a row without view data also shows one under the pointer.
    background: Item {
        KeyboardSelectionPlate {
            objectName: "selectionPlate"
            cornerRadius: root.isSelected ? 6 : 12
            visible: root.isSelected || (root.viewData === null && root.hovered)
        }
    }

    KitFocusRing {
        target: root
    }

    contentItem: Item {
        implicitHeight: 24

        PinRowMarks {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            isMenuTarget: root.isMenuTarget
            slide: root.slide
            leftward: pinDrag.leftward
            fillHeight: pinDrag.fillHeight(root.readiness)
            onHoverPlate: root.pinDragOnPlate
            pinActionLabel: root.row.pinActionLabel || ""
        }

        // The 24-point icon slot; empty where an icon layer draws over it.
        Item {
            id: icon
            objectName: "appIconSlot"
            anchors.left: parent.left
            anchors.leftMargin: root.iconIndent
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24

            Loader {
                active: root.drawsIcon
                sourceComponent: AppListIconView {
                    size: 24
                    name: root.row.name
                    letter: root.row.letter
                    source: root.row.iconSource
                }
            }
        }

        Column {
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: pinControl.visible ? pinControl.left : accessory.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "appName"
                width: parent.width
                text: root.row.name
                textFormat: Text.PlainText
                font: root.twoLines ? Theme.fonts.body : Theme.fonts.title3
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
                opacity: root.chromeOpacity
            }
            // The front window's title, for rows whose name another row shares.
            Text {
                objectName: "appWindowLine"
                visible: root.twoLines
                width: parent.width
                text: root.row.windowLine || ""
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
                opacity: root.chromeOpacity
            }
        }

        // Made only for a pinned row (or one whose unpin is pending).
        Loader {
            id: pinControl
            anchors.right: accessory.left
            anchors.verticalCenter: parent.verticalCenter
            active: root.marker !== "none"
            visible: active
            sourceComponent: PinControl {
                opacity: root.chromeOpacity
                marker: root.marker === "none" ? "pinned" : root.marker
                title: root.row.name
                onPlate: root.hasPinPlate
                drainHeight: pinDrag.drainingHeight(pinDrag.leftward ? root.readiness : 0)
                drainOutline: pinDrag.drainingOutline(pinDrag.leftward ? root.readiness : 0)
                onClicked: {
                    if (root.viewData)
                        root.viewData.pressPinControl(root.row.id)
                }
            }
        }

        Item {
            id: accessory
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(root.row.expandable ? 24 : 0, parts.implicitWidth + 8)
            height: parent.height
            opacity: root.chromeOpacity
            Accessible.ignored: true

            Row {
                id: parts
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    objectName: "appCount"
                    visible: root.row.countText.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.countText
                    font: Theme.fonts.headline
                    color: Theme.colors["color/text/primary-2"]
                }
                KitIcon {
                    objectName: "appChevron"
                    visible: root.row.expandable
                    anchors.verticalCenter: parent.verticalCenter
                    name: "icon/chevron-right"
                    tint: Theme.colors["color/icon/primary-2"]
                    width: 5.518
                    height: 9.518
                    rotation: root.isExpanded ? 90 : 0
                }
            }
        }
    }

    // A right click or Ctrl click opens the item's menu beside the panel.
    ContextClickCatcher {
        anchors.fill: parent
        isEnabled: root.viewData !== null
        onContextClicked: root.viewData.openResultMenu(root, root.row.id)
    }
}
