import QtQuick
import Brenlux.Ui

// Appearance: the panels' transparency, the speed of their motion, and the app's own reduce
// motion switch.
Column {
    id: root

    required property QtObject settings

    width: parent ? parent.width : implicitWidth
    spacing: 16

    SettingsSection {
        objectName: "appearancePanelSection"
        title: qsTr("Panel")
        enabled: root.settings.savesSettings

        PreferenceRow {
            title: qsTr("Transparency")
            description: qsTr("Choose how much of the desktop shows through the panel background.")
            SettingsSlider {
                objectName: "transparency"
                label: qsTr("Transparency")
                minimumLabel: qsTr("Low")
                maximumLabel: qsTr("High")
                value: root.settings.appearance.transparency
                onEdited: function (value) { root.settings.setTransparency(value) }
            }
        }
    }
    SettingsSection {
        title: qsTr("Motion")

        PreferenceRow {
            objectName: "animationSpeedRow"
            title: qsTr("Animation Speed")
            description: qsTr("Adjust how quickly panels open, close, resize, and switch between views.")
            enabled: root.settings.savesSettings
            SettingsSlider {
                objectName: "animationSpeed"
                label: qsTr("Animation Speed")
                minimumLabel: qsTr("Slow")
                maximumLabel: qsTr("Fast")
                value: root.settings.appearance.animationSpeed
                onEdited: function (value) { root.settings.setAnimationSpeed(value) }
            }
        }
        PreferenceRow {
            title: qsTr("Reduce Motion")
            description: qsTr("Use simpler transitions and reduce animated movement throughout the app.")
            SavedReduceMotionToggle {
                objectName: "reduceMotion"
                settings: root.settings
                readonly property string help: qsTr("The desktop's reduce-animations setting is always respected, whatever this setting says.")
                Accessible.description: help
                hoverEnabled: true
                KitToolTip {
                    visible: parent.hovered
                    text: parent.help
                }
            }
        }
    }
}
