import QtQuick
import Brenlux.LeftPanel

// Every app icon of the apps screen, drawn in one layer over the list and the expanded view, so
// that expanding an app glides the icons: the expanded app's icon to the header, the others from
// their rows down to the strip; collapsing runs the other way. Strip icons sit on the bottom
// edge even while the layer's height changes, and follow the strip's scrolling at once. The
// layer also draws the strip's name tooltip. It takes no clicks.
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

    signal snapshot()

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
    }

    // Moves the icons to the places of a new expansion (`id` empty: the list), gliding when
    // motion is on; a change of the other apps alone moves them at once.
    function glideTo(id, apps) {
        if (id === expandedID) {
            setExpansion(id, apps)
            return
        }
        snapshot()
        setExpansion(id, apps)
        glider.stop()
        if (animates) {
            glide = 0
            glider.start()
        } else {
            glide = 1
        }
    }

    // Where the icon of app `row` belongs now: its centre (x, top), how far it is anchored to
    // the bottom edge (share), its opacity, and whether it has a place at all.
    function placement(row) {
        if (expandedID.length > 0) {
            if (row.id === expandedID)
                return { x: 12, top: 12, share: 0, opacity: 1, placed: true }
            const index = otherIndex[row.id]
            const offset = scroll.offset // the strip's scrolling moves the icons
            const centre = offset === undefined ? Qt.point(0, 0) : scroll.iconCentre(index === undefined ? 0 : index, others.length, width, height)
            return { x: centre.x, top: 12, share: 1, opacity: row.actionable ? 1 : 0.5, placed: true }
        }
        const slot = list.slotCentre(row.id)
        if (!slot)
            return { x: 0, top: 0, share: 0, opacity: 0, placed: false }
        return { x: slot.x, top: slot.y, share: 0, opacity: 1, placed: true }
    }

    NumberAnimation {
        id: glider
        target: iconLayer
        property: "glide"
        from: 0
        to: 1
        duration: iconLayer.duration
        easing: iconLayer.easing
    }

    Repeater {
        model: KeyedRowList { rows: iconLayer.rows }

        AppListIconView {
            id: icon

            required property var row
            readonly property var to: iconLayer.placement(row)
            property var from: to
            readonly property var start: from.placed ? from : Object.assign({}, to, { opacity: 0 })
            readonly property var end: to.placed ? to : Object.assign({}, start, { opacity: 0 })
            readonly property real t: iconLayer.glide
            readonly property real shownShare: start.share + (end.share - start.share) * t
            readonly property real shownTop: start.top + (end.top - start.top) * t

            objectName: "layerIcon:" + row.id
            size: 24
            name: row.name
            letter: row.letter
            // Icons without a place (rows far out of view) load no image.
            source: start.placed || end.placed ? row.iconSource : ""
            x: start.x + (end.x - start.x) * t - 12
            y: (iconLayer.height - 12) * shownShare + (1 - shownShare) * shownTop - 12
            opacity: start.opacity + (end.opacity - start.opacity) * t
            visible: opacity > 0

            Connections {
                target: iconLayer
                function onSnapshot() {
                    icon.from = {
                        x: icon.x + 12,
                        top: icon.shownTop,
                        share: icon.shownShare,
                        opacity: icon.opacity,
                        placed: icon.visible
                    }
                }
            }
        }
    }

    PanelTooltip {
        id: tooltip
        readonly property var app: iconLayer.expandedID.length > 0 && iconLayer.tooltips.shownAppID.length > 0
            && iconLayer.otherIndex[iconLayer.tooltips.shownAppID] !== undefined
            ? iconLayer.others[iconLayer.otherIndex[iconLayer.tooltips.shownAppID]] : null
        readonly property point centre: app && iconLayer.scroll.offset >= 0
            ? iconLayer.scroll.iconCentre(iconLayer.otherIndex[app.id], iconLayer.others.length, iconLayer.width, iconLayer.height)
            : Qt.point(0, 0)
        objectName: "stripTooltip"
        visible: app !== null
        text: app ? app.name : ""
        x: Math.round(centre.x - width / 2)
        y: Math.round(centre.y - 27.5 - height / 2)
    }
}
