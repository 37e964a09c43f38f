import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel
import Brenlux.LibraryMenus

// One row of the result, pinned and recents lists: the icon, then the title alone (24 points
// high) or over a second line, the subtitle or the source and time of a recent (29 points).
StaticRowButton {
    id: root

    // A result row of LeftPanelViewData (id, title, subtitle, source, timeAgo, hasRecentLine,
    // iconSource, letter, hasAction, marker, pinActionLabel).
    required property var row
    property bool isSelected: false
    readonly property bool twoLines: row.hasRecentLine || row.subtitle.length > 0
    // Pins, drag to pin and the context menu need the view data; the list's hover plate its pointer.
    property LeftPanelViewData viewData: null
    property AppHoverPointer hoverPointer: null
    // The panel surface in window coordinates: a drag released outside it does nothing.
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)
    // The list's plate is behind this row.
    property bool underPointer: false
    property real chromeOpacity: 1
    // The list's focus register, which sends Return to the focused row.
    property LeftPanelFocusedRow keyboardFocus: null
    readonly property string marker: row.marker !== undefined ? row.marker : "none"
    readonly property bool isMenuTarget: viewData !== null && viewData.menuTargetID === row.id
    readonly property bool hasPinPlate: marker !== "pendingUnpin"
        && ((pinDrag.holdsDrag || (pinDrag.leftward && pinDrag.readiness > 0)) ? false : underPointer)

    // Drag state as drawn; settling back after a drag is animated.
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

    objectName: "resultRow:" + row.id
    height: twoLines ? 29 : 24
    // A row without an action still pins, drags and opens its menu; only its clicks do nothing.
    readonly property bool hasAction: row.hasAction
    focusPolicy: row.hasAction ? Qt.TabFocus : Qt.NoFocus
    hoverEnabled: row.hasAction
    Accessible.name: row.title
    // Qt Quick has no named accessibility actions: the row is checkable while it has a pin and
    // its toggle action is the pin action.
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

    // The row's probe in the list's focus register, under the showing it was drawn for.
    function register() {
        if (keyboardFocus && viewData && hasAction)
            keyboardFocus.addRow(root, "result", row.id, viewData)
    }
    Component.onCompleted: register()
    Component.onDestruction: {
        if (keyboardFocus)
            keyboardFocus.removeRow(root, "result", row.id)
    }
    Connections {
        target: root.keyboardFocus ? root.viewData : null
        function onKeyboardEpochChanged() { root.register() }
    }

    RowPinDrag {
        id: pinDrag
        viewData: root.viewData
        rowID: root.viewData ? root.row.id : ""
        hoverPointer: root.hoverPointer
        panelBounds: root.panelBounds
    }

    // Sideways drags pin and unpin; the list keeps vertical drags, which cancel this one.
    PinDragHandler {
        rowDrag: pinDrag
        enabled: root.viewData !== null
    }

    // The plates are made while they show (at most one row has each).
    background: Item {
        Loader {
            anchors.fill: parent
            active: root.isSelected
            sourceComponent: KeyboardSelectionPlate {
                objectName: "selectionPlate"
            }
        }
        Loader {
            anchors.fill: parent
            active: root.hoverPointer === null && root.hovered && !root.isSelected
            sourceComponent: KeyboardSelectionPlate {
                cornerRadius: 12
            }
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

        AppListIconView {
            id: icon
            objectName: "resultIcon"
            anchors.left: parent.left
            anchors.leftMargin: root.isMenuTarget ? 14 : 32 * (pinDrag.leftward ? 0 : root.slide)
            anchors.verticalCenter: parent.verticalCenter
            size: 24
            name: root.row.title
            letter: root.row.letter
            source: root.row.iconSource
        }

        // The second line and the pin are made only for the rows that show them (a row is made
        // for every result scrolled into view, and most have one of the two lines and no pin).
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: pinControl.active ? pinControl.left : parent.right
            anchors.rightMargin: pinControl.active ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "resultTitle"
                width: parent.width
                text: root.row.title
                textFormat: Text.PlainText
                font: root.twoLines ? Theme.fonts.body : Theme.fonts.title3
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Loader {
                width: parent.width
                active: !root.row.hasRecentLine && root.row.subtitle.length > 0
                visible: active
                sourceComponent: Text {
                    text: root.row.subtitle
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary-2"]
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Loader {
                active: root.row.hasRecentLine
                visible: active
                sourceComponent: Row {
                    spacing: 4

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.row.source
                        textFormat: Text.PlainText
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary-2"]
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 4
                        height: 4
                        radius: 2
                        color: Theme.colors["color/text/secondary"]
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.row.timeAgo
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary"]
                    }
                }
            }
        }

        Loader {
            id: pinControl
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            active: root.marker !== "none"
            visible: active
            sourceComponent: PinControl {
                opacity: root.chromeOpacity
                marker: root.marker === "none" ? "pinned" : root.marker
                title: root.row.title
                onPlate: root.hasPinPlate
                drainHeight: pinDrag.drainingHeight(pinDrag.leftward ? root.readiness : 0)
                drainOutline: pinDrag.drainingOutline(pinDrag.leftward ? root.readiness : 0)
                onClicked: {
                    if (root.viewData)
                        root.viewData.pressPinControl(root.row.id)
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
