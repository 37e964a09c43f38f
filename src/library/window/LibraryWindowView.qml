import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The library window's content: the sidebar of the six pages on the left and, on the right,
// the selected page scrolling under the toolbar with the page title and Search, with the undo
// toast of the newest pending removal floating at the bottom. Everything it shows comes from
// `library` (a LibraryWindowPresenter); the page shown is the model's selected page.
Item {
    id: root

    required property QtObject library

    // The page whose sidebar row has the keyboard focus ("" for none).
    property string sidebarFocus: ""
    readonly property alias sidebar: sidebar
    readonly property alias page: pageLoader
    readonly property alias scroller: scroller

    // The view each page shows; the pages of a later version show an empty page area.
    readonly property var pageViews: ({ "overview": "LibraryOverviewPage.qml", "recents": "LibraryRecentsPage.qml",
                                        "pinned": "LibraryPinnedPage.qml",
                                        "widgets": "LibraryWidgetsPage.qml",
                                        "workspaces": "LibraryWorkspacesPage.qml",
                                        "activity": "LibraryActivityPage.qml" })

    implicitWidth: 840
    implicitHeight: 795

    Rectangle {
        anchors.fill: parent
        color: Theme.colors["Window Background"]
    }

    Rectangle {
        id: sidebar
        objectName: "librarySidebar"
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
                model: root.library.sidebarRows
                delegate: T.AbstractButton {
                    id: sidebarButton

                    required property var modelData
                    required property int index

                    objectName: "sidebar-" + modelData.page
                    width: sidebarList.width
                    implicitHeight: item.implicitHeight
                    focusPolicy: Qt.TabFocus
                    Accessible.ignored: true
                    contentItem: WindowSidebarItem {
                        id: item
                        symbolName: sidebarButton.modelData.symbolName
                        title: sidebarButton.modelData.title
                        isSelected: root.library.selectedPage === sidebarButton.modelData.page
                        isAvailable: true
                    }
                    onClicked: root.library.selectPage(modelData.page)
                    onActiveFocusChanged: {
                        if (activeFocus)
                            root.sidebarFocus = modelData.page
                        else if (root.sidebarFocus === modelData.page)
                            root.sidebarFocus = ""
                    }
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

    // Moves the keyboard focus to the sidebar row at `index` (kept within the list).
    function focusSidebarItem(index) {
        const item = sidebarItems.itemAt(Math.max(0, Math.min(sidebarItems.count - 1, index)))
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason)
    }
    // Moves the keyboard focus to the row of `page`.
    function focusSidebarPage(page) {
        for (let i = 0; i < sidebarItems.count; ++i) {
            if (sidebarItems.itemAt(i).modelData.page === page) {
                focusSidebarItem(i)
                return
            }
        }
    }

    Item {
        id: content
        objectName: "libraryContent"
        x: sidebar.width
        width: parent.width - sidebar.width
        height: parent.height
        clip: true

        Flickable {
            id: scroller
            objectName: "libraryScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: pageLoader.y + pageLoader.height + root.library.bottomPadding
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Loader {
                id: pageLoader
                objectName: "libraryPage"
                x: 20
                y: 72
                width: scroller.width - 40
                property string shownPage: root.library.selectedPage
                // Also called with the page's first value as the view is made: the loader makes
                // that page once, as it completes.
                onShownPageChanged: show()

                // A new page replaces the old one and starts at the top.
                function show() {
                    scroller.contentY = 0
                    const view = root.pageViews[shownPage]
                    if (view === undefined) {
                        setSource("")
                        return
                    }
                    setSource(Qt.resolvedUrl(view), { "library": root.library, "window": root })
                }
            }
        }
        OverlayScrollers {
            flickable: scroller
            x: scroller.x + scroller.width - width - (frame.drawsWindowFrame ? frame.edgeGripThickness : 0)
        }
        WindowToolbar {
            width: parent.width
            title: root.library.pageTitle

            T.AbstractButton {
                id: search
                objectName: "librarySearch"
                width: 130
                height: 36
                enabled: root.library.searchAvailable
                focusPolicy: Qt.TabFocus
                hoverEnabled: true
                leftPadding: 10
                rightPadding: 10
                font: Qt.font({ "family": Theme.fonts.body.family, "pixelSize": Theme.fonts.body.pixelSize,
                                "weight": Font.Medium })
                Accessible.name: qsTr("Search")
                Accessible.description: enabled ? qsTr("Opens Search in the left panel") : qsTr("Not available yet")
                onClicked: root.library.openSearch()
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(68 / 255, 68 / 255, 68 / 255, 0.6)
                    border.width: 0.5
                    border.color: Qt.rgba(1, 1, 1, 0.12)
                }
                contentItem: Row {
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        name: "symbol:magnifyingglass"
                        tint: searchLabel.color
                    }
                    Text {
                        id: searchLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Search")
                        font: search.font
                        color: Theme.colors["Labels - Vibrant (Use Plus Lighter | Darker)/Secondary"]
                        maximumLineCount: 1
                    }
                }
                // Made only while the pointer is on the button.
                Loader {
                    active: search.hovered
                    sourceComponent: KitToolTip {
                        visible: true
                        text: qsTr("Search")
                    }
                }
                KitFocusRing {
                    target: search
                    radius: height / 2 + 3
                }
            }
        }

        // The undo toast of the newest pending removal, at the bottom middle of the page area;
        // it comes up from the bottom edge and fades in, and leaves the same way.
        LibraryUndoToast {
            id: toast
            objectName: "libraryUndoToast"
            undoToast: root.library.toast
            readonly property bool shown: root.library.toastShown
            x: (content.width - width) / 2 - root.library.toastLeftShift
            y: shown ? content.height - root.library.toastPaddingBelow - height : content.height
            opacity: shown ? 1 : 0
            visible: opacity > 0
            // The toast speaks itself on this card.
            Component.onCompleted: root.library.announceOn(toast)
            Behavior on y {
                NumberAnimation { duration: root.library.animation.duration; easing.type: Easing.InOutQuad }
            }
            Behavior on opacity {
                NumberAnimation { duration: root.library.animation.duration; easing.type: Easing.InOutQuad }
            }
        }
    }

    WindowFrame {
        id: frame
        sidebarWidth: sidebar.width
    }

    // Keeps the control that takes the keyboard focus in view, clear of the toolbar.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            if (!item || !pageLoader.item || !root.isInside(item, pageLoader))
                return
            const top = item.mapToItem(scroller.contentItem, 0, 0).y
            const bottom = top + item.height
            if (top < scroller.contentY + 60)
                scroller.contentY = Math.max(0, top - 72)
            else if (bottom > scroller.contentY + scroller.height - 12)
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
