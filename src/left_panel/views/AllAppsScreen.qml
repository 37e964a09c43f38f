import QtQuick
import Brenlux.LeftPanel

// The "All" section's apps: the list, and over it, while an app is expanded, that app's
// expanded view with the strip of the others. Expanding fades the list rows' names and
// accessories out and the expanded view in; the icon layer over both glides every icon between
// its row and its place in the header or the strip. Collapsing runs the other way.
Item {
    id: root

    required property LeftPanelViewData viewData
    property string selectedRowID
    // What the screen shows: the view data's app rows until the screen is frozen, when it keeps
    // the rows it has (without being handed them again).
    property var apps
    Binding on apps {
        value: root.viewData.apps
        when: !root.frozen
        restoreMode: Binding.RestoreNone
    }
    property real session: viewData.sessionNumber
    property bool frozen: false
    // The expansion the screen shows now: the expanded app's id, empty for the list.
    property string expandedID: ""
    // Opacity of the list rows' names and accessories.
    property real listChrome: 1
    property Item expandedView: null
    // The panel surface in window coordinates, for drags to pin.
    property rect panelBounds: Qt.rect(-1e9, -1e9, 2e9, 2e9)

    objectName: "allAppsScreen"

    function freeze() {
        frozen = true
        session = session
        if (expandedView)
            expandedView.freeze()
    }

    // Follows the model's expansion: the first call places everything at once.
    function follow(initial) {
        if (frozen)
            return
        const id = viewData.expandedID
        const changed = id !== expandedID
        layer.glideTo(id, viewData.others)
        if (!changed && !initial)
            return
        expandedID = id
        stripTooltips.shownAppID = ""
        const fades = viewData.fades
        const animate = viewData.animates && !initial
        chromeFade.stop()
        if (animate) {
            chromeFade.to = id.length > 0 ? 0 : 1
            chromeFade.delay = id.length > 0 ? 0 : fades.chromeInDelay
            chromeFade.duration = id.length > 0 ? fades.chromeOut : fades.chromeIn
            chromeFade.easingType = id.length > 0 ? Easing.OutQuad : Easing.InQuad
            chromeFade.start()
        } else {
            listChrome = id.length > 0 ? 0 : 1
        }
        if (expandedView)
            expandedView.leave(animate ? fades.viewOut : 0)
        expandedView = null
        if (id.length > 0) {
            expandedView = expandedComponent.createObject(expandedHolder)
            expandedView.enter(animate ? fades.viewInDelay : -1, fades.viewIn)
        }
    }

    Component.onCompleted: {
        stripScroll.activate(session)
        follow(true)
    }
    onSessionChanged: stripScroll.activate(session)

    Connections {
        target: root.viewData
        function onDisplayChanged() { root.follow(false) }
        function onListsToTop() {
            if (!root.frozen)
                appList.toTop()
        }
    }

    StripTooltips { id: stripTooltips }
    AppStripScroll { id: stripScroll }

    SequentialAnimation {
        id: chromeFade
        property real to: 1
        property int delay: 0
        property int duration: 0
        property int easingType: Easing.Linear
        PauseAnimation { duration: chromeFade.delay }
        NumberAnimation {
            target: root
            property: "listChrome"
            to: chromeFade.to
            duration: chromeFade.duration
            easing.type: chromeFade.easingType
        }
    }

    PlateHoverHandler {
        plate: hoverPlate
    }

    AppsHoverPlate {
        id: hoverPlate
        screen: root
        list: appList
        iconLayer: layer
        scroll: stripScroll
        shown: !root.frozen && root.viewData.isPresented && root.session === root.viewData.sessionNumber
    }

    AppList {
        id: appList
        anchors.fill: parent
        viewData: root.viewData
        rows: root.apps
        selectedRowID: root.selectedRowID
        isShown: root.expandedID.length === 0
        enabled: isShown
        drawsIcons: false
        chromeOpacity: root.listChrome
        panelBounds: root.panelBounds
        hoveredID: hoverPlate.hoveredID
        Accessible.ignored: !isShown
    }

    Item {
        id: expandedHolder
        anchors.fill: parent
    }

    AppIconLayer {
        id: layer
        anchors.fill: parent
        list: appList
        rows: root.apps
        scroll: stripScroll
        tooltips: stripTooltips
        animates: root.viewData.animates
        duration: root.viewData.springDuration
        easing: root.viewData.springEasing
    }

    Component {
        id: expandedComponent

        ExpandedAppView {
            id: view
            property bool outgoing: false
            anchors.fill: parent
            viewData: root.viewData
            selectedRowID: root.selectedRowID
            scroll: stripScroll
            tooltips: stripTooltips
            panelBounds: root.panelBounds
            hoveredID: outgoing ? "" : hoverPlate.hoveredID
            enabled: !outgoing
            Accessible.ignored: outgoing

            // Fades in after `delay` ms over `duration` ms; a negative delay shows it at once.
            function enter(delay, duration) {
                if (delay < 0) {
                    opacity = 1
                    return
                }
                opacity = 0
                fadeInPause.duration = delay
                fadeInOpacity.duration = duration
                fadeIn.start()
            }
            function leave(duration) {
                freeze()
                outgoing = true
                fadeIn.stop()
                if (duration <= 0) {
                    visible = false
                    destroy()
                    return
                }
                fadeOut.duration = duration
                fadeOut.start()
            }

            SequentialAnimation {
                id: fadeIn
                PauseAnimation { id: fadeInPause }
                NumberAnimation { id: fadeInOpacity; target: view; property: "opacity"; to: 1; easing.type: Easing.InQuad }
            }
            NumberAnimation {
                id: fadeOut
                target: view
                property: "opacity"
                to: 0
                easing.type: Easing.OutQuad
                onFinished: view.destroy()
            }
        }
    }
}
