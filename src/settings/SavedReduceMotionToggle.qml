import QtQuick
import Brenlux.Ui

// The saved reduce-motion switch: shows the preference and stores each change at once. It
// writes its own preference, so it stays usable before the settings sections are saved.
PreferenceToggle {
    required property QtObject settings

    label: qsTr("Reduce Motion")
    tint: Theme.colors["Accents/Blue"]
    isOn: settings.reduceMotionPreference
    onToggledTo: function (on) { settings.setReduceMotionPreference(on) }
}
