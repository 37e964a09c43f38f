import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// One entry of the Recents page: its leading part (which takes the keyboard focus) and, while
// the row is hovered, focused or has its menu open, the More button that opens the entry's menu
// (a right click opens it too). Removing from the menu goes through the page's focus rules.
Item {
    id: row
    // The Recents page (its library, its removal and menu rules).
    required property Item page
    // { id, title, name, source, timeAgo, iconSource }
    property var entry: ({})
    readonly property bool hasFocus: info.activeFocus || more.activeFocus
    property bool isMenuOpen: false
    readonly property bool active: hover.hovered || isMenuOpen || hasFocus
    objectName: "recentRow-" + entry.id
    width: parent ? parent.width : 300
    height: lead.implicitHeight

    HoverHandler {
        id: hover
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.openMenu(null)
    }

    function openMenu(anchor) {
        const hadFocus = row.hasFocus
        row.isMenuOpen = true
        const action = row.page.library.showRecentMenu(row.entry.id, anchor)
        row.isMenuOpen = false
        if (action === "remove")
            row.page.removeEntry(row.entry.id, hadFocus)
    }

    T.AbstractButton {
        id: info
        objectName: "recentInfo-" + row.entry.id
        width: parent.width - (row.active ? 39 : 0)
        height: parent.height
        focusPolicy: Qt.TabFocus
        Accessible.ignored: true
        contentItem: LibraryRecentLead {
            id: lead
            entry: row.entry
        }
        KitFocusRing {
            target: info
        }
    }
    T.AbstractButton {
        id: more
        objectName: "recentMore-" + row.entry.id
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 29
        height: 29
        // Hidden while the row is not active, but still able to take the
        // keyboard focus (which makes the row active).
        opacity: row.active ? (pressed ? 0.7 : 1) : 0
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        Accessible.name: qsTr("More for %1").arg(row.entry.title)
        onClicked: row.openMenu(more)
        background: Rectangle {
            radius: height / 2
            color: Theme.colors["color/surface/raised-3"]
            border.width: 1
            border.color: Theme.colors["color/border/subtle-6"]
        }
        // The icon and the help text are made only while the button shows.
        contentItem: Item {
            Loader {
                anchors.centerIn: parent
                active: row.active
                sourceComponent: KitIcon {
                    width: 13
                    height: 13
                    name: "icon/ellipsis"
                    tint: Theme.colors["color/text/primary-2"]
                }
            }
        }
        Loader {
            active: more.hovered && row.active
            sourceComponent: KitToolTip {
                visible: true
                text: qsTr("More")
            }
        }
        KitFocusRing {
            target: more
            radius: height / 2 + 3
        }
    }
}
