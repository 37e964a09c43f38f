import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The calendar window's content: the current calendar card hanging from the window's top
// edge, the agenda, an event's details or the new-event sheet. Each screen is made anew for
// every session, so an action of a replaced card carries an old session and is ignored; the
// new screen fades in while the old one fades out, taking no clicks and no longer spoken. The
// window takes the pointer only over the card.
Item {
    id: root

    required property QtObject calendar

    width: 211
    height: Math.max(1, calendar.cardHeight)

    // Which of the two screen slots holds the current screen.
    property int currentSlot: 0
    readonly property string key: calendar.kind + "#" + calendar.session

    function componentFor(kind) {
        return kind === "agenda" ? agenda : kind === "details" ? details : kind === "newEvent" ? newEvent : null
    }
    function showScreen() {
        const previous = root.currentSlot === 0 ? slotA : slotB
        const next = root.currentSlot === 0 ? slotB : slotA
        root.currentSlot = 1 - root.currentSlot
        previous.leave()
        next.enter(root.componentFor(root.calendar.kind), root.calendar.session)
    }
    onKeyChanged: {
        showScreen()
        Qt.callLater(card.reportHeight)
    }
    Component.onCompleted: showScreen()

    component ScreenSlot: Loader {
        id: slot
        // The session the screen in this slot was made in; it changes only with the screen.
        property int screenSession: 0
        property bool isCurrent: false

        function enter(component, session) {
            isCurrent = true
            sourceComponent = undefined
            screenSession = session
            sourceComponent = component
            enabled = true
            focus = true
            opacity = 1
        }
        function leave() {
            isCurrent = false
            enabled = false
            focus = false
            opacity = 0
            if (root.calendar.screenFadeMilliseconds === 0)
                sourceComponent = undefined
        }

        anchors.fill: parent
        opacity: 0
        Accessible.ignored: !isCurrent
        Behavior on opacity {
            enabled: root.calendar.screenFadeMilliseconds > 0
            NumberAnimation {
                duration: root.calendar.screenFadeMilliseconds
                easing.type: Easing.InOutQuad
            }
        }
        onOpacityChanged: if (opacity === 0 && !isCurrent) sourceComponent = undefined
    }

    CompanionCard {
        id: card
        objectName: "calendarCard"
        width: 211
        height: root.calendar.cardHeight
        radius: 16
        visible: root.calendar.kind.length > 0

        // Tells the model how tall the card is drawn, for every new screen and every new
        // height, once the turn's changes have settled.
        function reportHeight() {
            if (visible && height > 0)
                root.calendar.cardDrawn(height)
        }
        onHeightChanged: Qt.callLater(reportHeight)
        onVisibleChanged: Qt.callLater(reportHeight)

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.colors["color/surface/base"]
            clip: true

            FocusScope {
                anchors.fill: parent
                focus: true
                ScreenSlot { id: slotA; objectName: "calendarScreenA" }
                ScreenSlot { id: slotB; objectName: "calendarScreenB" }
            }
        }
    }

    Component {
        id: agenda
        CalendarAgendaView { calendar: root.calendar; session: parent ? parent.screenSession : 0 }
    }
    Component {
        id: details
        CalendarEventDetailsView { calendar: root.calendar; session: parent ? parent.screenSession : 0 }
    }
    Component {
        id: newEvent
        CalendarNewEventSheet { calendar: root.calendar; session: parent ? parent.screenSession : 0; focus: true }
    }
}
