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

    // In a window without a title bar of the window manager's (the view runs to its top edge
    // and draws its own title strip), the view moves and resizes the window itself and draws
    // its close and minimize buttons in the room above the sidebar's pages.
    property bool drawsWindowFrame: false
    // How far in from each side the window's edges take a drag to resize it.
    readonly property int edgeGripThickness: 4

    function checkWindowFrame() {
        const window = root.Window.window
        drawsWindowFrame = window !== null && (window.flags & Qt.FramelessWindowHint) !== 0
    }
    Component.onCompleted: checkWindowFrame()
    Window.onWindowChanged: checkWindowFrame()

    function toggleMaximized() {
        const window = root.Window.window
        if (window.visibility === Window.Maximized)
            window.showNormal()
        else
            window.showMaximized()
    }

    // The title strip and the top of the sidebar move the window; a double click maximizes it.
    Repeater {
        model: root.drawsWindowFrame ? [Qt.rect(0, 0, sidebar.width, 44), Qt.rect(pane.x, 0, pane.width, 52)] : []
        delegate: Item {
            required property rect modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            DragHandler {
                target: null
                grabPermissions: PointerHandler.CanTakeOverFromAnything
                onActiveChanged: if (active) root.Window.window.startSystemMove()
            }
            TapHandler {
                onDoubleTapped: root.toggleMaximized()
            }
        }
    }

    Row {
        objectName: "windowButtons"
        visible: root.drawsWindowFrame
        x: 18
        y: 16
        spacing: 8

        Repeater {
            model: [{ "name": "close", "label": qsTr("Close") }, { "name": "minimize", "label": qsTr("Minimize") }]
            delegate: T.AbstractButton {
                id: frameButton
                required property var modelData
                objectName: "window-" + modelData.name
                width: 14
                height: 14
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                onClicked: {
                    if (modelData.name === "close")
                        root.Window.window.close()
                    else
                        root.Window.window.showMinimized()
                }
                background: Rectangle {
                    radius: width / 2
                    color: frameButton.hovered ? Theme.colors["color/text/secondary"] : Theme.colors["color/surface/raised-3"]
                    border.width: 1
                    border.color: Theme.colors["color/border/subtle-6"]
                }
                // A cross or a dash, drawn in the button's middle.
                Repeater {
                    model: frameButton.modelData.name === "close" ? [45, -45] : [0]
                    delegate: Rectangle {
                        required property int modelData
                        anchors.centerIn: parent
                        width: 7
                        height: 1.5
                        radius: 0.75
                        rotation: modelData
                        color: frameButton.hovered ? Theme.colors["Window Background"] : Theme.colors["color/text/primary-2"]
                    }
                }
            }
        }
    }

    // A hairline around the window, which has no frame of the window manager's.
    Rectangle {
        anchors.fill: parent
        visible: root.drawsWindowFrame
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }

    // Edges and corners resize the window.
    Repeater {
        model: root.drawsWindowFrame ? [Qt.LeftEdge, Qt.RightEdge, Qt.TopEdge, Qt.BottomEdge,
                                        Qt.LeftEdge | Qt.TopEdge, Qt.RightEdge | Qt.TopEdge,
                                        Qt.LeftEdge | Qt.BottomEdge, Qt.RightEdge | Qt.BottomEdge] : []
        delegate: Item {
            id: grip
            required property int modelData
            readonly property bool atLeft: (modelData & Qt.LeftEdge) !== 0
            readonly property bool atRight: (modelData & Qt.RightEdge) !== 0
            readonly property bool atTop: (modelData & Qt.TopEdge) !== 0
            readonly property bool atBottom: (modelData & Qt.BottomEdge) !== 0
            readonly property int thickness: atLeft + atRight + atTop + atBottom > 1 ? 10 : root.edgeGripThickness
            x: atRight ? root.width - thickness : 0
            y: atBottom ? root.height - thickness : 0
            width: atLeft || atRight ? thickness : root.width
            height: atTop || atBottom ? thickness : root.height
            HoverHandler {
                cursorShape: (grip.atLeft && grip.atTop) || (grip.atRight && grip.atBottom) ? Qt.SizeFDiagCursor
                           : (grip.atRight && grip.atTop) || (grip.atLeft && grip.atBottom) ? Qt.SizeBDiagCursor
                           : grip.atLeft || grip.atRight ? Qt.SizeHorCursor : Qt.SizeVerCursor
            }
            DragHandler {
                target: null
                grabPermissions: PointerHandler.CanTakeOverFromAnything
                onActiveChanged: if (active) root.Window.window.startSystemResize(grip.modelData)
            }
        }
    }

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
