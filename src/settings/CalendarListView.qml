import QtQuick
import Brenlux.Ui

// The calendars by account, each with a switch that keeps its events in or out of the calendar
// widget; without calendars, why not, and the way to get access.
Column {
    id: root

    required property QtObject settings
    readonly property var calendar: settings.calendar
    readonly property var groups: settings.calendarGroups

    width: parent ? parent.width : implicitWidth
    spacing: 16

    SettingsBreadcrumb {
        parentTitle: qsTr("Calendar")
        title: qsTr("Calendars")
        onBack: root.settings.showCalendarList(false)
    }
    Text {
        width: parent.width
        text: qsTr("Turn off a calendar to keep its events out of the Calendar widget.")
        font: Theme.fonts.callout
        color: Theme.colors["color/text/secondary"]
        wrapMode: Text.Wrap
    }

    SettingsSection {
        id: emptySection
        objectName: "calendarsEmpty"
        visible: root.groups.length === 0
        title: qsTr("Calendars")

        readonly property string status: root.calendar.accessStatus
        readonly property bool granted: root.calendar.grantsAccess
        readonly property bool asks: status === "notRequested" && root.calendar.canRequestAccess
        readonly property bool opens: !granted && !asks && root.calendar.canOpenPrivacySettings

        SettingsEmptyState {
            width: parent.width
            title: emptySection.granted ? qsTr("No calendars")
                 : emptySection.status === "notRequested" ? qsTr("Calendar access not requested")
                 : qsTr("No access to your calendars")
            message: emptySection.granted ? qsTr("Calendars you add to your calendar folder appear here.")
                   : emptySection.status === "notRequested" ? qsTr("Allow access to choose which calendars appear in the Calendar widget.")
                   : qsTr("Choose your calendar folder in Apps & Permissions → Calendar to list your calendars here.")
        }
        SettingsPillButton {
            objectName: "calendarsEmptyButton"
            visible: emptySection.asks || emptySection.opens
            text: emptySection.asks ? qsTr("Allow Access") : qsTr("Open Apps & Permissions")
            onClicked: emptySection.asks ? root.settings.requestCalendarAccess() : root.settings.openCalendarPrivacySettings()
        }
    }

    Column {
        objectName: "calendarGroups"
        width: parent.width
        spacing: 16
        enabled: root.settings.savesSettings

        // By index, so that a row (and the focus in it) stays when its switch changes.
        Repeater {
            model: root.groups.length
            delegate: SettingsSection {
                id: group
                required property int index
                readonly property var modelData: root.groups[index]
                title: modelData.title
                Repeater {
                    model: group.modelData.calendars.length
                    delegate: Item {
                        id: calendarRow
                        required property int index
                        readonly property var modelData: group.modelData.calendars[index]
                        objectName: "calendar-" + modelData.id
                        width: group.width
                        height: Math.max(titleText.implicitHeight, toggle.implicitHeight) + 12

                        Rectangle {
                            objectName: "calendarDot"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 10
                            radius: 5
                            color: calendarRow.modelData.color.length > 0 ? calendarRow.modelData.color
                                                                          : Theme.colors["color/text/secondary"]
                            Accessible.ignored: true
                        }
                        Text {
                            id: titleText
                            anchors.left: parent.left
                            anchors.leftMargin: 20
                            anchors.right: toggle.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: calendarRow.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.fonts.body
                            color: Theme.colors["color/text/primary-2"]
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        PreferenceToggle {
                            id: toggle
                            objectName: "calendarSwitch-" + calendarRow.modelData.id
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            label: calendarRow.modelData.title
                            tint: Theme.colors["color/accent/blue-4"]
                            isOn: calendarRow.modelData.included
                            onToggledTo: function (on) { root.settings.setCalendarIncluded(calendarRow.modelData.id, on) }
                        }
                    }
                }
            }
        }
    }
}
