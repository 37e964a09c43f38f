import QtQuick
import Brenlux.Ui

// A settings switch named `label` for assistive technology (the label is not shown).
// Bind `isOn` and take `toggled(on)` to write it back.
BrenluxSwitch {
    id: root

    property string label
    property bool isOn: false

    signal toggledTo(bool on)

    checked: isOn
    Accessible.name: label
    onClicked: {
        root.isOn = checked
        root.toggledTo(checked)
    }
}
