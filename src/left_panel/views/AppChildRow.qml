import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel
import Brenlux.LibraryMenus

// A window (24 points high, with its numbered badge) or a tab (29 points, with its icon) of an
// expanded app, with its title over its subtitle, the close button (shown while hovered or
// focused, never acting) and the pin control. A row with an open action is a button; one
// without takes the keyboard focus as the model's child-row focus mode says: from the keyboard
// only, or as a button that does nothing.
StaticRowButton {
    id: root

    // A child row of LeftPanelViewData (id, title, subtitle, isTab, badge, badgeText, iconSource,
    // letter, label, hasAction, marker, pinActionLabel).
    required property var row
    property bool isSelected: false
    property LeftPanelViewData viewData: null
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)
    // The expanded view's focus register.
    property LeftPanelFocusedRow keyboardFocus: null

    readonly property bool hasAction: row.hasAction === true
    readonly property string focusMode: viewData ? viewData.childRowFocusMode : "keyboardOnlyFocusable"
    readonly property string marker: row.marker !== undefined ? row.marker : "none"
    readonly property bool isMenuTarget: viewData !== null && viewData.menuTargetID === row.id
    readonly property bool showsAccessories: hovered || activeFocus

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

    objectName: "childRow:" + row.id
    height: row.isTab ? 29 : 24
    // A button without an action takes the focus as a button does, also from a click; a row
    // focusable from the keyboard only takes it from Tab alone.
    focusPolicy: !hasAction && focusMode === "buttonFallback" ? Qt.StrongFocus : Qt.TabFocus
    hoverEnabled: true
    Accessible.name: row.label
    Accessible.checkable: marker !== "none"
    Accessible.checked: marker === "pinned"
    Accessible.description: marker === "pinned" ? qsTr("Pinned") : marker === "pendingUnpin" ? qsTr("Unpinned") : ""
    Accessible.onToggleAction: {
        if (root.viewData)
            root.viewData.performPinAction(root.row.id)
    }
    onClicked: {
        if (root.hasAction && pinDrag.allowsClick())
            root.activated(root.row.id)
    }

    // The model learns which child has the focus; the register which row of the view has it.
    onActiveFocusChanged: {
        if (viewData)
            viewData.focusChild(row.id, activeFocus)
    }
    function register() {
        if (keyboardFocus && viewData)
            keyboardFocus.addRow(root, "child", row.id, viewData)
    }
    Component.onCompleted: register()
    Component.onDestruction: {
        if (keyboardFocus)
            keyboardFocus.removeRow(root, "child", row.id)
        if (viewData)
            viewData.focusChild(row.id, false)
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

    background: Item {
        KeyboardSelectionPlate {
            visible: root.isSelected
        }
        KeyboardSelectionPlate {
            cornerRadius: 12
            visible: root.hovered && !root.isSelected
        }
    }

    KitFocusRing {
        target: root
    }

    contentItem: Item {
        implicitHeight: root.height

        PinRowMarks {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            isMenuTarget: root.isMenuTarget
            slide: root.slide
            leftward: pinDrag.leftward
            fillHeight: pinDrag.fillHeight(root.readiness)
            pinActionLabel: root.row.pinActionLabel || ""
        }

        Item {
            id: leading
            anchors.left: parent.left
            anchors.leftMargin: root.isMenuTarget ? 14 : 32 * (pinDrag.leftward ? 0 : root.slide)
            anchors.right: accessories.left
            anchors.rightMargin: 8
            anchors.top: parent.top
            height: parent.height

            WindowBadge {
                id: badge
                visible: root.row.badge > 0
                anchors.left: parent.left
                anchors.top: parent.top
                number: Math.max(1, root.row.badge)
                text: root.row.badgeText
            }
            AppListIconView {
                objectName: "childIcon"
                visible: !badge.visible
                anchors.left: parent.left
                anchors.top: parent.top
                size: 24
                name: root.row.title
                letter: root.row.letter
                source: root.row.iconSource
            }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 32
                anchors.right: parent.right
                anchors.top: parent.top

                Text {
                    objectName: "childTitle"
                    width: parent.width
                    text: root.row.title
                    textFormat: Text.PlainText
                    font: Theme.fonts.body
                    color: Theme.colors["color/text/primary-2"]
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    visible: root.row.subtitle.length > 0
                    width: parent.width
                    text: root.row.subtitle
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary-2"]
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        Row {
            id: accessories
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            // Closing windows and tabs is announced, not offered: the button never acts.
            Item {
                objectName: "closeButton"
                width: 24
                height: 24
                opacity: root.showsAccessories ? 0.5 : 0
                Accessible.role: Accessible.Button
                Accessible.name: root.row.isTab ? qsTr("Close tab (not available yet)") : qsTr("Close window (not available yet)")
                Accessible.ignored: !root.showsAccessories
                Accessible.focusable: false

                KitIcon {
                    anchors.fill: parent
                    name: "icon/item-close"
                    tint: Theme.colors["color/icon/secondary-2"]
                }
                HoverHandler {
                    id: closeHover
                }
                KitToolTip {
                    visible: closeHover.hovered && root.showsAccessories
                    text: qsTr("Not available yet")
                }
            }

            PinControl {
                id: pinControl
                visible: root.marker !== "none"
                marker: root.marker === "none" ? "pinned" : root.marker
                title: root.row.title
                drainHeight: pinDrag.drainingHeight(pinDrag.leftward ? root.readiness : 0)
                drainOutline: pinDrag.drainingOutline(pinDrag.leftward ? root.readiness : 0)
                onClicked: {
                    if (root.viewData)
                        root.viewData.pressPinControl(root.row.id)
                }
            }
        }
    }

    ContextClickCatcher {
        anchors.fill: parent
        isEnabled: root.viewData !== null
        onContextClicked: root.viewData.openResultMenu(root, root.row.id)
    }
}
