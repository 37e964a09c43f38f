import QtQuick
import Brenlux.Ui

// Activity: what counts as activity, the daily goal, the streak and heatmap options, and the
// reset of the recorded history (after a confirmation; a failure stays on the row).
Column {
    id: root

    required property QtObject settings
    readonly property var activity: settings.activity

    width: parent ? parent.width : implicitWidth
    spacing: 16

    // A switch of one field of the section, named once: its row, what it shows and what it sets.
    component FieldSwitch: SettingsSwitchRow {
        id: row
        required property string field
        objectName: field
        isOn: root.activity[row.field] === true
        onToggledTo: function (on) { root.settings.setActivityValue(row.field, on) }
    }

    Column {
        objectName: "activityOptions"
        width: parent.width
        spacing: 16
        enabled: root.settings.savesSettings

        SettingsSection {
            title: qsTr("Activity Sources")
            // By index, so that a row (and the focus in it) stays when its value changes.
            Repeater {
                model: root.activity.sources.length
                delegate: SettingsSwitchRow {
                    required property int index
                    readonly property var modelData: root.activity.sources[index]
                    objectName: "source-" + modelData.id
                    title: modelData.title
                    description: modelData.summary
                    isOn: modelData.enabled
                    onToggledTo: function (on) { root.settings.setActivityValue("sources:" + modelData.id, on) }
                }
            }
        }
        SettingsSection {
            title: qsTr("Productivity")
            PreferenceRow {
                title: qsTr("Daily Goal")
                description: qsTr("Set the amount of activity that counts as a productive day.")
                Row {
                    spacing: 10
                    StepperField {
                        objectName: "dailyGoalHours"
                        label: qsTr("Daily Goal hours")
                        from: 0
                        to: 23
                        unit: qsTr("h")
                        minimumDigits: 2
                        value: root.activity.dailyGoalHours
                        onEdited: function (value) { root.settings.setActivityValue("dailyGoalHours", value) }
                    }
                    StepperField {
                        objectName: "dailyGoalMinutes"
                        label: qsTr("Daily Goal minutes")
                        from: 0
                        to: 59
                        unit: qsTr("m")
                        minimumDigits: 2
                        value: root.activity.dailyGoalMinutes
                        onEdited: function (value) { root.settings.setActivityValue("dailyGoalMinutes", value) }
                    }
                }
            }
            PreferenceRow {
                title: qsTr("Activity Intensity")
                description: qsTr("Choose how activity levels are represented in the heatmap, from productive to low activity.")
                ActivityIntensityLegend {}
            }
        }
        SettingsSection {
            title: qsTr("Streak")
            FieldSwitch {
                field: "countProductiveDaysOnly"
                title: qsTr("Count Productive Days Only")
                description: qsTr("Only days that meet your productivity goal will continue your streak.")
            }
            FieldSwitch {
                field: "showCurrentStreak"
                title: qsTr("Show Current Streak")
                description: qsTr("Display the number of consecutive productive days in your Activity widget.")
            }
            FieldSwitch {
                field: "showBestStreak"
                title: qsTr("Show Best Streak")
                description: qsTr("Show your longest recorded productivity streak.")
            }
        }
        SettingsSection {
            title: qsTr("Heatmap")
            PreferenceRow {
                title: qsTr("History")
                description: qsTr("Choose how much activity history appears in the Overview panel.")
                SettingsPopUp {
                    objectName: "history"
                    label: qsTr("History")
                    options: root.settings.options("history")
                    selection: root.activity.history
                    onPicked: function (value) { root.settings.setActivityValue("history", value) }
                }
            }
            FieldSwitch {
                field: "showWeekdayLabels"
                title: qsTr("Show Weekday Labels")
                description: qsTr("Display weekday labels beside the activity grid.")
            }
            FieldSwitch {
                field: "showMonthLabels"
                title: qsTr("Show Month Labels")
                description: qsTr("Display month names below the activity grid.")
            }
            FieldSwitch {
                field: "showDetailsOnHover"
                title: qsTr("Show Activity Details on Hover")
                description: qsTr("Show time, sessions, commits, and other activity when you hover over a day.")
            }
            FieldSwitch {
                field: "showProductivityStatus"
                title: qsTr("Show Productivity Status")
                description: qsTr("Show the green, yellow, or red productivity indicator in day details.")
            }
        }
    }

    SettingsSection {
        title: qsTr("Activity Data")
        PreferenceRow {
            objectName: "resetActivityRow"
            title: qsTr("Reset Activity History")
            description: root.settings.activityResetError.length > 0 ? root.settings.activityResetError
                                                                     : qsTr("Permanently remove recorded activity and streak history.")
            SettingsPillButton {
                objectName: "resetActivity"
                text: qsTr("Reset")
                enabled: root.settings.canResetActivity
                onClicked: resetConfirmation.open()
            }
        }
    }

    SettingsAlert {
        id: resetConfirmation
        objectName: "resetActivityAlert"
        title: qsTr("Reset activity history?")
        message: qsTr("Brenlux deletes every recorded day. This can't be undone.")
        actionTitle: qsTr("Reset")
        destructive: true
        onAccepted: root.settings.resetActivityHistory()
    }
}
