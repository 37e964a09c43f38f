import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.LeftPanel

// An app the new workspace can hold, 24 points high: a check box (when it has one), its icon,
// name and the number of its tabs.
RowLayout {
    id: root

    // { id, name, iconSource, count, countText }
    property var app: ({})
    property bool hasCheckBox: false
    property bool isChecked: false

    signal toggle()

    implicitHeight: 24
    height: 24
    spacing: 8

    KitCheckBox {
        objectName: "checkBox"
        visible: root.hasCheckBox
        label: root.app.name || ""
        isChecked: root.isChecked
        onToggledTo: root.toggle()
    }
    AppListIconView {
        name: root.app.name || ""
        source: root.app.iconSource || ""
        size: 24
    }
    Text {
        Layout.fillWidth: true
        text: root.app.name || ""
        textFormat: Text.PlainText
        font: Theme.fonts.title3
        color: Theme.colors["color/text/primary-2"]
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        objectName: "appCount"
        Layout.rightMargin: 8
        visible: (root.app.count || 0) >= 1
        text: root.app.countText || ""
        font: Theme.fonts.headline
        color: Theme.colors["color/text/primary-2"]
    }
    Item {
        visible: (root.app.count || 0) < 1
        Layout.preferredWidth: 0
    }
}
