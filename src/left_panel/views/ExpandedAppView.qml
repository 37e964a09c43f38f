import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// An app opened up: its own row as the header (a click collapses it), a message where its
// windows cannot be listed, its windows and tabs, and the strip of the other apps along the
// bottom. The icons of the header and the strip are drawn by the apps screen's icon layer.
Item {
    id: root

    required property LeftPanelViewData viewData
    required property string selectedRowID
    required property AppStripScroll scroll
    required property StripTooltips tooltips
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)
    // The app under the apps screen's plate.
    property string hoveredID
    // What the view shows; the apps screen freezes them while the view fades out.
    property var app: viewData.expandedApp
    property var childRows: viewData.children
    property var others: viewData.others
    property string message: viewData.expandedMessage
    property bool needsExtension: viewData.expandedNeedsExtension
    property int childGap: viewData.childGap
    property real session: viewData.sessionNumber

    objectName: "expandedApp"

    function freeze() {
        app = app
        childRows = childRows
        others = others
        message = message
        needsExtension = needsExtension
        childGap = childGap
        session = session
    }

    AppListRow {
        id: header
        objectName: "expandedHeader"
        width: parent.width
        row: root.app
        isExpanded: true
        drawsIcon: false
        viewData: root.viewData
        panelBounds: root.panelBounds
        underPointer: root.hoveredID === row.id
        onActivated: root.viewData.collapseApp()
    }

    LeftPanelFocusedRow {
        id: childFocus
    }

    Text {
        id: messageText
        objectName: "expandedMessage"
        anchors.top: header.bottom
        anchors.topMargin: visible ? 8 : 0
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        height: visible ? implicitHeight : 0
        visible: text.length > 0
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.fonts.body
        color: Theme.colors["color/text/secondary-2"]
    }

    // Under the message of a browser without the extension (which has no rows): how to add it,
    // scrolling within the room above the strip.
    Flickable {
        id: extensionStepsArea
        objectName: "browserExtensionStepsArea"
        anchors.top: messageText.bottom
        anchors.topMargin: 8
        anchors.left: messageText.left
        anchors.right: parent.right
        anchors.bottom: strip.top
        anchors.bottomMargin: 16
        visible: root.needsExtension
        clip: true
        contentWidth: width
        contentHeight: extensionSteps.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        BrowserExtensionSteps {
            id: extensionSteps
            width: extensionStepsArea.width
            foldable: true
        }
    }

    // The rows; a browser waiting for the extension has none and shows the steps above instead.
    KitIcon {
        id: arrow
        visible: !root.needsExtension
        anchors.top: messageText.bottom
        anchors.topMargin: 9
        anchors.left: parent.left
        name: "icon/current-arrow"
        tint: Theme.colors["color/icon/secondary-6"]
        width: 14
        height: 13.012
    }

    ListView {
        id: children
        objectName: "childList"
        visible: !root.needsExtension
        anchors.top: messageText.bottom
        anchors.topMargin: 8
        anchors.left: arrow.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.bottom: strip.top
        anchors.bottomMargin: 16
        spacing: root.childGap
        topMargin: 1
        bottomMargin: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.name: qsTr("%1 windows and tabs").arg(root.app.name || "")
        model: KeyedRowList { rows: root.childRows }

        delegate: AppChildRow {
            width: ListView.view.width
            isSelected: row.id === root.selectedRowID
            viewData: root.viewData
            panelBounds: root.panelBounds
            keyboardFocus: childFocus
            onActivated: id => root.viewData.activateChild(id)
        }
    }

    // The other apps, one 24-point slot each, 8 points apart and centred while they fit; wider,
    // they scroll sideways by wheel, touchpad or a drag, through the screen's strip scroll.
    Flickable {
        id: strip
        objectName: "appStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 24
        contentWidth: Math.max(width, slots.width)
        contentHeight: 24
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        clip: true
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Other apps")

        readonly property bool isAuthority: root.scroll.authority === root.session
        readonly property real maximumX: Math.max(0, contentWidth - width)

        function report() {
            root.scroll.update(root.session, root.others.length, width)
        }
        function follow() {
            if (isAuthority && Math.abs(contentX - root.scroll.offset) > 0.25) {
                glide.stop()
                contentX = root.scroll.offset
            }
        }
        // A sideways drag of 3 points or more scrolls the strip and cancels the click under it;
        // it is measured in the scene, so the moving content does not feed back into it.
        DragHandler {
            id: drag
            target: null
            dragThreshold: 3
            yAxis.enabled: false
            onCentroidChanged: {
                if (active)
                    root.scroll.dragChanged(root.session, centroid.scenePosition.x - centroid.scenePressPosition.x)
            }
            onActiveChanged: {
                if (!active)
                    root.scroll.dragEnded(root.session)
            }
        }
        // One handler for each orientation of wheel or touchpad movement.
        WheelHandler {
            target: null
            orientation: Qt.Vertical
            onWheel: event => strip.wheel(event)
        }
        WheelHandler {
            target: null
            orientation: Qt.Horizontal
            onWheel: event => strip.wheel(event)
        }

        // A wheel notch glides two icons along; a touchpad moves the strip by its own distance.
        // A vertical wheel scrolls sideways.
        function wheel(event) {
            const pixels = Math.abs(event.pixelDelta.x) > Math.abs(event.pixelDelta.y) ? event.pixelDelta.x : event.pixelDelta.y
            const angle = Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y) ? event.angleDelta.x : event.angleDelta.y
            if (pixels !== 0) {
                glide.stop()
                contentX = Math.max(0, Math.min(maximumX, contentX - pixels))
            } else if (angle !== 0) {
                const from = glide.running ? glide.to : contentX
                glide.stop()
                glide.from = contentX
                glide.to = Math.max(0, Math.min(maximumX, from - angle / 120 * 64))
                glide.start()
            }
        }

        onContentXChanged: {
            if (isAuthority)
                root.scroll.clipMoved(root.session, contentX)
        }
        onWidthChanged: report()
        onIsAuthorityChanged: follow()
        Component.onCompleted: {
            report()
            follow()
        }

        Connections {
            target: root.scroll
            function onOffsetChanged() { strip.follow() }
        }
        Connections {
            target: root
            function onOthersChanged() { strip.report() }
        }

        NumberAnimation {
            id: glide
            target: strip
            property: "contentX"
            duration: 150
            easing.type: Easing.OutCubic
        }

        Row {
            id: slots
            x: Math.max(0, (strip.width - width) / 2)
            height: 24
            spacing: 8

            Repeater {
                model: KeyedRowList { rows: root.others }

                StripIcon {
                    scroll: root.scroll
                    tooltips: root.tooltips
                    onActivated: id => root.viewData.activateApp(id)
                }
            }
        }
    }
}
