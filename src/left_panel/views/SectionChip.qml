import QtQuick
import Brenlux.Ui

// One section chip: pressing it selects its section.
StaticRowButton {
    id: root

    property string title
    property int section
    property int selectedSection
    readonly property bool isSelected: section === selectedSection

    signal chosen(int section)

    objectName: "sectionChip" + section
    focusPolicy: Qt.TabFocus
    Accessible.name: title
    Accessible.selected: isSelected
    Accessible.selectable: true
    onClicked: root.chosen(root.section)

    contentItem: FilterChip {
        title: root.title
        isSelected: root.isSelected
    }
    KitFocusRing {
        objectName: "sectionChipFocusRing"
        target: root
        radius: height / 2
    }
}
