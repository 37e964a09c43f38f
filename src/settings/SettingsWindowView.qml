import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.Settings

// The settings window's content: the page list on the left, and on the right the page the
// model's navigation values choose, scrolling under the "Settings" title strip. It keeps no
// navigation of its own: a sidebar click goes to the presenter, and the page shown follows
// `settings.routeView` whoever changed it.
Item {
    id: root

    required property QtObject settings

    // The views the page area can show, by route (SettingsRoute names them). A route whose
    // view is not listed shows an empty page area.
    readonly property var views: ["GeneralSettingsPage", "ShortcutsSettingsPage", "AppearanceSettingsPage",
                                  "WidgetsSettingsPage", "AIUsageSettingsPage", "ClaudeServiceView",
                                  "CodexServiceView", "CursorServiceView", "CLIServiceView", "OtherAIsView",
                                  "UnavailableAIView", "ActivitySettingsPage", "CalendarSettingsPage",
                                  "CalendarListView", "AppsPermissionsSettingsPage", "AboutSettingsPage"]
    readonly property alias sidebar: sidebar
    readonly property alias page: pageLoader
    readonly property alias scroller: scroller

    implicitWidth: 870
    implicitHeight: 586

    Rectangle {
        anchors.fill: parent
        color: Theme.colors["Window Background"]
    }

    Rectangle {
        id: sidebar
        objectName: "settingsSidebar"
        width: 240
        height: parent.height
        color: Theme.colors["Miscellaneous/Tooltips/Sidebar - BG - Active"]

        Column {
            id: sidebarList
            x: 14
            y: 52
            width: parent.width - 28
            spacing: 12

            Repeater {
                id: sidebarItems
                model: root.settings.pages
                delegate: T.AbstractButton {
                    id: sidebarButton

                    required property string modelData
                    required property int index

                    objectName: "sidebar-" + modelData
                    width: sidebarList.width
                    implicitHeight: item.implicitHeight
                    focusPolicy: Qt.TabFocus
                    Accessible.ignored: true
                    contentItem: SettingsSidebarItem {
                        id: item
                        page: sidebarButton.modelData
                        isSelected: root.settings.selectedPage === sidebarButton.modelData
                    }
                    onClicked: root.settings.selectPage(modelData)
                    Keys.onReturnPressed: root.settings.selectPage(modelData)
                    Keys.onEnterPressed: root.settings.selectPage(modelData)
                    Keys.onUpPressed: root.focusSidebarItem(index - 1)
                    Keys.onDownPressed: root.focusSidebarItem(index + 1)

                    KitFocusRing {
                        target: sidebarButton
                        anchors.leftMargin: -7
                        anchors.rightMargin: -7
                    }
                }
            }
        }
    }

    // Moves the keyboard focus to the sidebar item at `index` (kept within the list).
    function focusSidebarItem(index) {
        const count = sidebarItems.count
        const item = sidebarItems.itemAt(Math.max(0, Math.min(count - 1, index)))
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason)
    }

    Item {
        id: pane
        objectName: "settingsPane"
        x: sidebar.width
        width: parent.width - sidebar.width
        height: parent.height

        Flickable {
            id: scroller
            objectName: "settingsScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: pageLoader.y + pageLoader.height + 20
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Loader {
                id: pageLoader
                objectName: "settingsPage"
                x: 20
                y: 72
                width: scroller.width - 40
                property string view: root.settings.routeView
                onViewChanged: show()
                Component.onCompleted: show()

                function show() {
                    scroller.contentY = 0
                    if (root.views.indexOf(view) < 0) {
                        setSource("")
                        return
                    }
                    setSource(Qt.resolvedUrl(view + ".qml"), { "settings": root.settings })
                }
            }
        }
        OverlayScrollers {
            objectName: "settingsScrollBar"
            flickable: scroller
            // Clear of the window's right edge grip, so a drag on the bar never resizes the window.
            x: scroller.x + scroller.width - width - (root.drawsWindowFrame ? root.edgeGripThickness : 0)
        }
        WindowToolbar {
            width: parent.width
            title: qsTr("Settings")
        }
    }

    // In a window without a title bar of the window manager's, the view moves and resizes the
    // window itself and draws its close and minimize buttons above the sidebar's pages.
    WindowFrame {
        id: frame
        sidebarWidth: sidebar.width
    }
    readonly property alias drawsWindowFrame: frame.drawsWindowFrame
    readonly property alias edgeGripThickness: frame.edgeGripThickness

    // Keeps the control that takes the keyboard focus in view.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            // Only a control of the page: the focus lands on the page's loader (or the page
            // itself) when the focused control goes with the page it was on, and keeping that in
            // view would scroll the new page away from its top.
            if (!item || !pageLoader.item || item === pageLoader || item === pageLoader.item
                    || !root.isInside(item, pageLoader.item))
                return
            const top = item.mapToItem(scroller.contentItem, 0, 0).y
            const bottom = top + item.height
            const visibleTop = scroller.contentY + 60
            const visibleBottom = scroller.contentY + scroller.height - 12
            if (top < visibleTop)
                scroller.contentY = Math.max(0, top - 72)
            else if (bottom > visibleBottom)
                scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height + 24)
        }
    }

    function isInside(item, ancestor) {
        for (let node = item; node; node = node.parent) {
            if (node === ancestor)
                return true
        }
        return false
    }
}
