import QtQuick
import Brenlux.Ui

// A settings switch named `label` for assistive technology (the label is not shown).
// Bind `isOn` and store what `toggledTo(on)` asks for: a click never flips the switch by
// itself, so a refused change leaves it as the caller has it.
BrenluxSwitch {
    id: root

    property string label
    property bool isOn: false

    signal toggledTo(bool on)

    checkable: false
    checked: isOn
    Accessible.name: label
    onClicked: root.toggledTo(!root.isOn)
    Accessible.onPressAction: root.toggledTo(!root.isOn)
    Accessible.onToggleAction: root.toggledTo(!root.isOn)
}
