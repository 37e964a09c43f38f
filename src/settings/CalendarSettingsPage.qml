import QtQuick
import Brenlux.Ui

// Calendar: the calendar list, how the calendar widget shows events, and the app's access to
// the calendars (the calendar folder).
Column {
    id: root

    required property QtObject settings
    readonly property var calendar: settings.calendar

    width: parent ? parent.width : implicitWidth
    spacing: 16

    // A switch of one field of the section, named once: its row, what it shows and what it sets.
    component FieldSwitch: SettingsSwitchRow {
        id: row
        required property string field
        objectName: field
        isOn: root.calendar[row.field] === true
        onToggledTo: function (on) { root.settings.setCalendarValue(row.field, on) }
    }

    SettingsSection {
        title: qsTr("Sources")
        SettingsLinkRow {
            objectName: "calendarsRow"
            title: qsTr("Calendars")
            description: qsTr("Choose which calendars are included in the Overview widget.")
            hint: qsTr("Opens the list of calendars")
            onClicked: root.settings.showCalendarList(true)
        }
    }

    Column {
        objectName: "calendarOptions"
        width: parent.width
        spacing: 16
        enabled: root.settings.savesSettings

        SettingsSection {
            title: qsTr("Events")
            PreferenceRow {
                title: qsTr("Upcoming Events")
                description: qsTr("Choose how many upcoming events are shown in the calendar widget.")
                SettingsPopUp {
                    objectName: "upcomingEventCount"
                    label: qsTr("Upcoming Events")
                    options: root.settings.options("eventCount")
                    selection: root.calendar.upcomingEventCount
                    onPicked: function (value) { root.settings.setCalendarValue("upcomingEventCount", value) }
                }
            }
            FieldSwitch {
                field: "showDeclinedEvents"
                title: qsTr("Show Declined Events")
                description: qsTr("Include events you have declined.")
            }
            FieldSwitch {
                field: "showEventLocation"
                title: qsTr("Show Event Location")
                description: qsTr("Display locations or meeting services when available.")
            }
            FieldSwitch {
                field: "showMeetingLinks"
                title: qsTr("Show Meeting Links")
                description: qsTr("Show joinable links for services such as Google Meet, Zoom, or Teams.")
            }
        }
        SettingsSection {
            title: qsTr("Time")
            PreferenceRow {
                title: qsTr("Time Format")
                description: qsTr("Use your computer’s time format, or choose 12-hour or 24-hour time.")
                SettingsPopUp {
                    objectName: "timeFormat"
                    label: qsTr("Time Format")
                    options: root.settings.options("timeFormat")
                    selection: root.calendar.timeFormat
                    onPicked: function (value) { root.settings.setCalendarValue("timeFormat", value) }
                }
            }
            FieldSwitch {
                field: "showEventDuration"
                title: qsTr("Show Event Duration")
                description: qsTr("Display how long each event lasts.")
            }
        }
        SettingsSection {
            title: qsTr("Behavior")
            PreferenceRow {
                title: qsTr("Open Events In")
                description: qsTr("Choose which calendar app opens when you select “Open in Calendar.”")
                SettingsPopUp {
                    objectName: "openEventsIn"
                    label: qsTr("Open Events In")
                    enabled: false
                    options: root.settings.options("openEventsIn")
                    selection: root.calendar.openEventsIn
                }
            }
            FieldSwitch {
                field: "showDetailOnClick"
                title: qsTr("Show Calendar Detail on Click")
                description: qsTr("Open the agenda popover when you click the calendar widget.")
            }
        }
    }

    SettingsSection {
        title: qsTr("Calendar Access")
        Column {
            objectName: "calendarAccessStatus"
            width: parent.width
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Status") + ", " + root.calendar.accessTitle
            Text {
                text: qsTr("Status")
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
                Accessible.ignored: true
            }
            Text {
                objectName: "calendarAccessTitle"
                text: root.calendar.accessTitle
                font: Theme.fonts.subheadline
                color: root.calendar.grantsAccess ? Theme.colors["color/status/success-2"] : Theme.colors["color/text/secondary"]
                Accessible.ignored: true
            }
        }
        PreferenceRow {
            title: qsTr("Manage Permission")
            SettingsPillButton {
                readonly property bool asks: root.calendar.accessStatus === "notRequested" && root.calendar.canRequestAccess
                objectName: "calendarAccessButton"
                text: asks ? qsTr("Allow Access") : qsTr("Open Apps & Permissions")
                enabled: asks || root.calendar.canOpenPrivacySettings
                onClicked: asks ? root.settings.requestCalendarAccess() : root.settings.openCalendarPrivacySettings()
            }
        }
    }
}
