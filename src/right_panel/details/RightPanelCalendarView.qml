import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The calendar window's content: the current calendar card hanging from the window's top
// edge, the agenda, an event's details or the new-event sheet. Each screen is made anew for
// every session, so an action of a replaced card carries an old session and is ignored. The
// window takes the pointer only over the card.
Item {
    id: root

    required property QtObject calendar

    width: 211
    height: Math.max(1, calendar.cardHeight)

    CompanionCard {
        id: card
        objectName: "calendarCard"
        width: 211
        height: root.calendar.cardHeight
        radius: 16
        visible: root.calendar.kind.length > 0

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.colors["color/surface/base"]
            clip: true

            Loader {
                id: screen
                objectName: "calendarScreen"
                // A new session makes a new screen.
                property string key: root.calendar.kind + "#" + root.calendar.session
                // The session the current screen was made in; it changes only with the screen.
                property int screenSession: 0
                onKeyChanged: {
                    sourceComponent = undefined
                    screenSession = root.calendar.session
                    sourceComponent = root.calendar.kind === "agenda" ? agenda
                                    : root.calendar.kind === "details" ? details
                                    : root.calendar.kind === "newEvent" ? newEvent : undefined
                }
                Component.onCompleted: keyChanged()
                focus: true
            }
        }
    }

    Component {
        id: agenda
        CalendarAgendaView { calendar: root.calendar; session: screen.screenSession }
    }
    Component {
        id: details
        CalendarEventDetailsView { calendar: root.calendar; session: screen.screenSession }
    }
    Component {
        id: newEvent
        CalendarNewEventSheet { calendar: root.calendar; session: screen.screenSession; focus: true }
    }
}
