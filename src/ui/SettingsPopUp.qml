import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// A labelled pop-up over a fixed list of choices. `options` are {value, title} in menu order;
// `selection` is the chosen value, or undefined/empty for none, shown as a dash that the menu
// offers only while nothing is chosen. It writes nothing itself: `picked(value)` reports the
// choice (undefined for the dash) for the owner to store.
T.AbstractButton {
    id: root

    property string label
    property var selection
    property var options: []

    signal picked(var value)

    readonly property bool hasSelection: selection !== undefined && selection !== null && selection !== ""
    readonly property string shownTitle: {
        if (!hasSelection)
            return "\u2014"
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === selection)
                return options[i].title
        }
        return "\u2014"
    }
    // The menu's entries: the dash only while nothing is chosen, then every option.
    readonly property var entries: hasSelection ? options
                                                : [{ "value": undefined, "title": "\u2014" }].concat(options)

    implicitWidth: Math.max(90, shown.implicitWidth + 34)
    implicitHeight: 22
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.ComboBox
    Accessible.name: label
    Accessible.description: shownTitle

    // The menu is made on its first opening, so that a page full of pop-ups opens quickly.
    // `byPointer`: a click opened it, and the pointer rests where it pressed.
    function openMenu(byPointer) {
        menuLoader.active = true
        const list = menuLoader.item.contentItem
        list.pointerRestKnown = byPointer === true
        list.pointerRest = root.mapToItem(null, root.pressX, root.pressY)
        menuLoader.item.open()
    }

    onClicked: openMenu(true)
    Keys.onSpacePressed: openMenu()
    Keys.onReturnPressed: openMenu()
    Keys.onDownPressed: openMenu()

    background: Rectangle {
        radius: 5
        color: Theme.colors["color/surface/raised-3"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
    contentItem: Item {
        Text {
            id: shown
            objectName: "popUpTitle"
            anchors.left: parent.left
            anchors.leftMargin: 9
            anchors.right: caret.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: root.shownTitle
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/primary-2"]
            elide: Text.ElideRight
        }
        KitIcon {
            id: caret
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            name: "symbol:chevron.down"
            tint: Theme.colors["color/text/secondary"]
        }
    }
    KitFocusRing {
        target: root
        radius: 7
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: Component {
            T.Popup {
                id: menu
                objectName: "popUpMenu"
                y: root.height + 4
                width: Math.max(root.width, list.implicitWidth + 12)
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                padding: 6
                // Stays inside the window: near the bottom it moves up over the button.
                margins: 8
                modal: false
                focus: true
                closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
                onOpened: {
                    let current = 0
                    for (let i = 0; i < root.entries.length; ++i) {
                        if (root.entries[i].value === root.selection)
                            current = i
                    }
                    list.currentIndex = current
                    list.forceActiveFocus()
                }

                background: Rectangle {
                    radius: 8
                    color: Theme.colors["color/surface/raised-2"]
                    border.width: 1
                    border.color: Theme.colors["color/border/subtle-6"]
                }
                contentItem: ListView {
                    id: list
                    objectName: "popUpList"
                    implicitWidth: {
                        let widest = 0
                        for (let i = 0; i < count; ++i) {
                            const item = itemAtIndex(i)
                            if (item)
                                widest = Math.max(widest, item.implicitWidth)
                        }
                        return widest
                    }
                    implicitHeight: root.entries.length * 24
                    interactive: false
                    model: root.entries
                    keyNavigationEnabled: true
                    Keys.onReturnPressed: choose(currentIndex)
                    Keys.onEnterPressed: choose(currentIndex)
                    Keys.onSpacePressed: choose(currentIndex)

                    // Where the pointer was last seen, in the window: where it pressed to open the
                    // menu, or, when the keyboard opened it, wherever the first hover finds it.
                    // Rows that appear or move under a still pointer get hover events too; only a
                    // hover somewhere else is motion, which makes the row under it current. Keys
                    // then move on from that row.
                    property point pointerRest
                    property bool pointerRestKnown: false

                    function hovered(index, scenePoint) {
                        const moved = pointerRestKnown && (scenePoint.x !== pointerRest.x
                                                           || scenePoint.y !== pointerRest.y)
                        pointerRest = scenePoint
                        pointerRestKnown = true
                        if (moved)
                            currentIndex = index
                    }

                    function choose(index) {
                        const entry = root.entries[index]
                        menu.close()
                        root.forceActiveFocus(Qt.TabFocusReason)
                        root.picked(entry.value)
                    }

                    delegate: Rectangle {
                        id: entryItem
                        required property var modelData
                        required property int index
                        objectName: "popUpEntry" + index
                        readonly property string title: modelData.title
                        width: ListView.view.width
                        implicitWidth: entryText.implicitWidth + 36
                        height: 24
                        radius: 5
                        // One row is highlighted: the current one, which the pointer moves too, so
                        // that Return picks the row that is lit.
                        color: ListView.isCurrentItem ? Theme.colors["Accents/Blue"] : "transparent"

                        KitIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            visible: root.hasSelection && entryItem.modelData.value === root.selection
                            name: "symbol:checkmark"
                            tint: Theme.colors["color/text/primary-2"]
                        }
                        Text {
                            id: entryText
                            anchors.left: parent.left
                            anchors.leftMargin: 22
                            anchors.verticalCenter: parent.verticalCenter
                            text: entryItem.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/primary-2"]
                        }
                        MouseArea {
                            id: entryArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onEntered: list.hovered(entryItem.index, mapToItem(null, mouseX, mouseY))
                            onPositionChanged: mouse => list.hovered(entryItem.index, mapToItem(null, mouse.x, mouse.y))
                            onClicked: list.choose(entryItem.index)
                        }
                    }
                }
            }
        }
    }
}
