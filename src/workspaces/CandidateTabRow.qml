import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// A tab the new workspace can hold, 29 points high: a check box (when it has one), then the
// tab's icon, title and source.
RowLayout {
    id: root

    property var tab: ({})
    property bool hasCheckBox: false
    property bool isChecked: false

    signal toggle()

    implicitHeight: 29
    height: 29
    spacing: 8

    KitCheckBox {
        objectName: "checkBox"
        visible: root.hasCheckBox
        label: root.tab.title || ""
        isChecked: root.isChecked
        onToggledTo: root.toggle()
    }
    WorkspaceTabRow {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        tab: root.tab
        subtitleKey: "source"
    }
}
