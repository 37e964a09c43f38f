import QtQuick

// Scrolls a flickable by the least amount that shows an item of its content whole, animated
// with the given duration and easing, or at once when `animates` is false.
QtObject {
    id: root

    property Flickable flickable
    // Room at the edges that does not count as shown (a fade over the bottom rows).
    property real topInset: 0
    property real bottomInset: 0
    property bool animates: false
    property int duration: 0
    // A QEasingCurve, as the panels' view data publish it.
    property var easing

    property NumberAnimation animation: NumberAnimation {
        target: root.flickable
        property: "contentY"
        duration: root.duration
        easing: root.easing
    }

    // The contentY that shows `item` whole with the least movement from where the list is now.
    function targetFor(item) {
        const view = flickable
        const top = item.mapToItem(view.contentItem, 0, 0).y
        const bottom = top + item.height
        const now = animation.running ? animation.to : view.contentY
        let target = now
        if (top - view.topMargin - topInset < now)
            target = top - view.topMargin - topInset
        else if (bottom + view.bottomMargin + bottomInset > now + view.height)
            target = bottom + view.bottomMargin + bottomInset - view.height
        const first = view.originY - view.topMargin
        const last = Math.max(first, view.originY + view.contentHeight + view.bottomMargin - view.height)
        return Math.max(first, Math.min(last, target))
    }

    // Back to the top of the content at once, stopping a reveal under way.
    function toTop() {
        animation.stop()
        if (flickable)
            flickable.contentY = flickable.originY - flickable.topMargin
    }

    function reveal(item) {
        if (!flickable || !item)
            return
        const target = targetFor(item)
        animation.stop()
        if (!animates || duration <= 0 || Math.abs(target - flickable.contentY) < 0.5) {
            flickable.contentY = target
            return
        }
        animation.from = flickable.contentY
        animation.to = target
        animation.start()
    }
}
