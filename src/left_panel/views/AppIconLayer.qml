import QtQuick
import Brenlux.LeftPanel

// The app icons of the apps screen, drawn in one layer over the list and the expanded view, so
// that expanding an app glides the icons: the expanded app's icon to the header, the others from
// their rows down to the strip; collapsing runs the other way. Strip icons sit on the bottom
// edge even while the layer's height changes, and follow the strip's scrolling at once. The
// layer also draws the strip's name tooltip. It takes no clicks.
// Only icons that can be seen are made (a screen may list a thousand apps): those of the list's
// made rows (the rows in view) or, while an app is expanded, that app's and the strip's within a
// screen's width of the view; and, while a glide runs, every icon there was when it began.
Item {
    id: iconLayer

    // The app list whose row slots place the icons while no app is expanded.
    required property AppList list
    required property var rows
    required property AppStripScroll scroll
    required property StripTooltips tooltips
    property bool animates: false
    property int duration: 0
    property var easing

    // The expansion the icons are placed for; changed only through glideTo().
    property string expandedID: ""
    property var others: []
    property var otherIndex: ({})
    // 0 ... 1 from the placements at the last change to the current ones.
    property real glide: 1
    // The icons there were when the running glide began, and the expansion it began from.
    property var glideIDs: []
    property var glideFrom: ({ expandedID: "", otherIndex: ({}), count: 0 })

    objectName: "appIconLayer"
    clip: true
    Accessible.ignored: true

    function setExpansion(id, apps) {
        const index = {}
        for (let i = 0; i < apps.length; ++i)
            index[apps[i].id] = i
        otherIndex = index
        others = apps
        expandedID = id
        updateShown()
    }

    // Moves the icons to the places of a new expansion (`id` empty: the list), gliding when
    // motion is on; a change of the other apps alone moves them at once.
    function glideTo(id, apps) {
        if (id === expandedID) {
            setExpansion(id, apps)
            return
        }
        const present = []
        for (let i = 0; i < icons.count; ++i) {
            const icon = icons.itemAt(i)
            icon.takeSnapshot()
            present.push(icon.row.id)
        }
        glider.stop()
        glideFrom = { expandedID: expandedID, otherIndex: otherIndex, count: others.length }
        glideIDs = animates ? present : []
        glide = animates ? 0 : 1
        setExpansion(id, apps)
        if (animates)
            glider.start()
    }

    // Makes the icons that can be seen, and lets the others go.
    function updateShown() {
        if (!list || !scroll)
            return
        const ids = {}
        if (expandedID.length === 0) {
            const made = list.madeIDs()
            for (let i = 0; i < made.length; ++i)
                ids[made[i]] = true
        } else {
            ids[expandedID] = true
            const near = scroll.iconsNear(others.length, width, width)
            for (let i = near[0]; i <= near[1]; ++i)
                ids[others[i].id] = true
        }
        for (let i = 0; i < glideIDs.length; ++i)
            ids[glideIDs[i]] = true
        shownIcons.shownIDs = Object.keys(ids)
    }

    // Where an icon made during a glide was drawn when the glide began: on the strip when an app
    // was expanded then, else nowhere (it had no row in view).
    function placementBefore(row) {
        const from = glideFrom
        const index = from.expandedID.length > 0 && row.id !== from.expandedID ? from.otherIndex[row.id] : undefined
        if (index === undefined)
            return { placed: false }
        const centre = scroll.iconCentre(index, from.count, width, height)
        return { placed: true, x: centre.x, top: 12, share: 1, opacity: row.actionable ? 1 : 0.5 }
    }

    onWidthChanged: updateShown()
    Connections {
        target: iconLayer.list
        function onSlotsVersionChanged() { iconLayer.updateShown() }
        function onRowAdded() {
            if (iconLayer.expandedID.length === 0)
                iconLayer.updateShown()
        }
    }
    Connections {
        target: iconLayer.scroll
        enabled: iconLayer.expandedID.length > 0
        function onOffsetChanged() { iconLayer.updateShown() }
    }

    // The centre of the strip icon of app `id` (the first place when it is not in the strip).
    function stripCentre(id) {
        const index = otherIndex[id]
        const offset = scroll.offset // read so that the strip's scrolling moves the icons
        return offset === undefined ? Qt.point(0, 0) : scroll.iconCentre(index === undefined ? 0 : index, others.length, width, height)
    }

    NumberAnimation {
        id: glider
        target: iconLayer
        property: "glide"
        from: 0
        to: 1
        duration: iconLayer.duration
        easing: iconLayer.easing
        onFinished: {
            iconLayer.glideIDs = []
            iconLayer.updateShown()
        }
    }

    Repeater {
        id: icons
        model: KeyedRowList {
            id: shownIcons
            rows: iconLayer.rows
            filtersByID: true
        }

        // One app's icon. Where it belongs now ("to…"): its centre (x, top), how far it is
        // anchored to the bottom edge (share), its opacity, and whether it has a place at all.
        // The glide runs from where it was drawn at the last change ("from…").
        AppListIconView {
            id: icon

            required property var row
            readonly property bool expanded: iconLayer.expandedID.length > 0
            readonly property bool isExpandedApp: row.id === iconLayer.expandedID
            readonly property Item slot: expanded ? null : iconLayer.list.slotItem(row.id)
            readonly property point stripCentre: expanded && !isExpandedApp ? iconLayer.stripCentre(row.id) : Qt.point(0, 0)
            readonly property bool toPlaced: expanded || slot !== null
            readonly property real toX: expanded ? (isExpandedApp ? 12 : stripCentre.x)
                : slot ? iconLayer.list.x + slot.x + slot.iconIndent - iconLayer.list.contentX + 12 : 0
            readonly property real toTop: expanded ? 12
                : slot ? iconLayer.list.y + slot.y - iconLayer.list.contentY + slot.height / 2 : 0
            readonly property real toShare: expanded && !isExpandedApp ? 1 : 0
            readonly property real toOpacity: !toPlaced ? 0 : !expanded || isExpandedApp || row.actionable ? 1 : 0.5

            property bool hasSnapshot: false
            property bool fromPlaced: false
            property real fromX: 0
            property real fromTop: 0
            property real fromShare: 0
            property real fromOpacity: 0
            // An icon without a place at the last change fades in where it goes, and one that
            // has no place now fades out where it was.
            readonly property bool startPlaced: hasSnapshot && fromPlaced
            readonly property real shownShare: glided(fromShare, toShare)
            readonly property real shownTop: glided(fromTop, toTop)
            property bool everShown: false

            objectName: "layerIcon:" + row.id
            size: 24
            name: row.name
            letter: row.letter
            source: row.iconSource
            // Icons that never had a place (rows far out of view) draw nothing until they have one.
            drawn: everShown
            x: glided(fromX, toX) - 12
            y: (iconLayer.height - 12) * shownShare + (1 - shownShare) * shownTop - 12
            opacity: {
                const start = startPlaced ? fromOpacity : hasSnapshot ? 0 : toOpacity
                const end = toPlaced ? toOpacity : 0
                return start + (end - start) * iconLayer.glide
            }
            visible: opacity > 0
            onVisibleChanged: {
                if (visible)
                    everShown = true
            }
            Component.onCompleted: {
                if (iconLayer.glide < 1) {
                    const from = iconLayer.placementBefore(row)
                    fromPlaced = from.placed
                    if (from.placed) {
                        fromX = from.x
                        fromTop = from.top
                        fromShare = from.share
                        fromOpacity = from.opacity
                    }
                    hasSnapshot = true
                }
                everShown = visible
            }

            // A value on its way from `from` (where it was drawn at the last change, if it had
            // a place then) to `to` (where it belongs now, if it has a place now).
            function glided(from, to) {
                const start = startPlaced ? from : to
                const end = toPlaced ? to : start
                return start + (end - start) * iconLayer.glide
            }

            function takeSnapshot() {
                fromX = x + 12
                fromTop = shownTop
                fromShare = shownShare
                fromOpacity = opacity
                fromPlaced = visible
                hasSnapshot = true
            }
        }
    }

    PanelTooltip {
        id: tooltip
        readonly property var app: iconLayer.expandedID.length > 0 && iconLayer.tooltips.shownAppID.length > 0
            && iconLayer.otherIndex[iconLayer.tooltips.shownAppID] !== undefined
            ? iconLayer.others[iconLayer.otherIndex[iconLayer.tooltips.shownAppID]] : null
        readonly property point centre: app ? iconLayer.stripCentre(app.id) : Qt.point(0, 0)
        objectName: "stripTooltip"
        visible: app !== null
        text: app ? app.name : ""
        x: Math.round(centre.x - width / 2)
        y: Math.round(centre.y - 27.5 - height / 2)
    }
}
