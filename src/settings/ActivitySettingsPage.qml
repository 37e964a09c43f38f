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
            SettingsSwitchRow {
                objectName: "countProductiveDaysOnly"
                title: qsTr("Count Productive Days Only")
                description: qsTr("Only days that meet your productivity goal will continue your streak.")
                isOn: root.activity.countProductiveDaysOnly
                onToggledTo: function (on) { root.settings.setActivityValue("countProductiveDaysOnly", on) }
            }
            SettingsSwitchRow {
                objectName: "showCurrentStreak"
                title: qsTr("Show Current Streak")
                description: qsTr("Display the number of consecutive productive days in your Activity widget.")
                isOn: root.activity.showCurrentStreak
                onToggledTo: function (on) { root.settings.setActivityValue("showCurrentStreak", on) }
            }
            SettingsSwitchRow {
                objectName: "showBestStreak"
                title: qsTr("Show Best Streak")
                description: qsTr("Show your longest recorded productivity streak.")
                isOn: root.activity.showBestStreak
                onToggledTo: function (on) { root.settings.setActivityValue("showBestStreak", on) }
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
            SettingsSwitchRow {
                objectName: "showWeekdayLabels"
                title: qsTr("Show Weekday Labels")
                description: qsTr("Display weekday labels beside the activity grid.")
                isOn: root.activity.showWeekdayLabels
                onToggledTo: function (on) { root.settings.setActivityValue("showWeekdayLabels", on) }
            }
            SettingsSwitchRow {
                objectName: "showMonthLabels"
                title: qsTr("Show Month Labels")
                description: qsTr("Display month names below the activity grid.")
                isOn: root.activity.showMonthLabels
                onToggledTo: function (on) { root.settings.setActivityValue("showMonthLabels", on) }
            }
            SettingsSwitchRow {
                objectName: "showDetailsOnHover"
                title: qsTr("Show Activity Details on Hover")
                description: qsTr("Show time, sessions, commits, and other activity when you hover over a day.")
                isOn: root.activity.showDetailsOnHover
                onToggledTo: function (on) { root.settings.setActivityValue("showDetailsOnHover", on) }
            }
            SettingsSwitchRow {
                objectName: "showProductivityStatus"
                title: qsTr("Show Productivity Status")
                description: qsTr("Show the green, yellow, or red productivity indicator in day details.")
                isOn: root.activity.showProductivityStatus
                onToggledTo: function (on) { root.settings.setActivityValue("showProductivityStatus", on) }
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
