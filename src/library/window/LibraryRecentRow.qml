import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// One entry of the Recents page: its leading part (which takes the keyboard focus, never a
// click) and, while the row is hovered, focused or has its menu open, the More button that opens
// the entry's menu. The page follows the pointer and right clicks for all its rows and draws the
// one focus ring; removing from the menu goes through the page's focus rules.
Item {
    id: row
    // The Recents page (its library, its removal and menu rules).
    required property Item page
    // The colours and fonts of the row's leading part (the page's one LibraryRecentLook).
    required property LibraryRecentLook look
    // { id, title, name, source, timeAgo, iconSource }
    property var entry: ({})
    // Set by the page while the pointer is over the row.
    property bool hovered: false
    readonly property bool hasFocus: info.activeFocus || more.activeFocus
    property bool isMenuOpen: false
    readonly property bool active: hovered || isMenuOpen || hasFocus
    objectName: "recentRow-" + entry.id
    width: parent ? parent.width : 300
    height: info.implicitHeight

    function openMenu(anchor) {
        const hadFocus = row.hasFocus
        row.isMenuOpen = true
        const action = row.page.library.showRecentMenu(row.entry.id, anchor)
        row.isMenuOpen = false
        if (action === "remove")
            row.page.removeEntry(row.entry.id, hadFocus)
    }

    // The text part, which takes the keyboard focus.
    LibraryRecentLead {
        id: info
        objectName: "recentInfo-" + row.entry.id
        readonly property bool showsFocusRing: activeFocus
        readonly property real focusRingRadius: 8
        width: parent.width - (row.active ? 39 : 0)
        height: parent.height
        activeFocusOnTab: true
        entry: row.entry
        look: row.look
    }
    // The More button. Every row has one, for the keyboard (reaching it makes the row active)
    // and for accessibility; the page makes many rows, so it is a plain item, and its pointer
    // part (press, hover, the look) is made only while the row is active.
    Item {
        id: more
        objectName: "recentMore-" + row.entry.id
        readonly property bool showsFocusRing: activeFocus
        readonly property real focusRingRadius: height / 2 + 3
        // Held down by the pointer, or by Space while it has the keyboard focus.
        property bool keyPressed: false
        readonly property bool pressed: keyPressed || (pointer.item !== null && pointer.item.pressed)
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 29
        height: 29
        // Hidden while the row is not active, but still able to take the
        // keyboard focus (which makes the row active).
        opacity: row.active ? (pressed ? 0.7 : 1) : 0
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("More for %1").arg(row.entry.title)
        Accessible.focusable: true
        Accessible.onPressAction: row.openMenu(more)
        // As a button: Space presses it, and its release clicks.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
                keyPressed = true
                event.accepted = true
            }
        }
        Keys.onReleased: event => {
            if (event.key === Qt.Key_Space && !event.isAutoRepeat && keyPressed) {
                keyPressed = false
                event.accepted = true
                row.openMenu(more)
            }
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                keyPressed = false
        }

        Loader {
            id: pointer
            anchors.fill: parent
            active: row.active
            sourceComponent: T.AbstractButton {
                id: button
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                // The item above is the button for accessibility.
                Accessible.ignored: true
                onClicked: row.openMenu(more)
                background: Rectangle {
                    radius: height / 2
                    color: Theme.colors["color/surface/raised-3"]
                    border.width: 1
                    border.color: Theme.colors["color/border/subtle-6"]
                    KitIcon {
                        anchors.centerIn: parent
                        width: 13
                        height: 13
                        name: "icon/ellipsis"
                        tint: Theme.colors["color/text/primary-2"]
                    }
                }
                // The help text, made only while the pointer is on the button.
                Loader {
                    active: button.hovered
                    sourceComponent: KitToolTip {
                        visible: true
                        text: qsTr("More")
                    }
                }
            }
        }
    }
}
