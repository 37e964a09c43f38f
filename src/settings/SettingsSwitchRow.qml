import QtQuick
import Brenlux.Ui

// A settings row whose control is a switch labelled like the row.
PreferenceRow {
    id: root

    property bool isOn: false
    signal toggledTo(bool on)

    PreferenceToggle {
        objectName: root.objectName + "Switch"
        label: root.title
        tint: Theme.colors["color/accent/blue-4"]
        isOn: root.isOn
        onToggledTo: function (on) { root.toggledTo(on) }
    }
}
