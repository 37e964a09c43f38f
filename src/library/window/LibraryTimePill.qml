import QtQuick
import Brenlux.Ui

// The time pill of the library's pages: with a history range (`available`) it shows the range's
// title and a caret and opens the menu of ranges (`clicked`); without one it is a disabled
// "Time" pill.
SettingsPillButton {
    id: root

    property bool available: false
    // The current range's title ("6 Months"), with `available`.
    property string rangeTitle

    enabled: available
    Accessible.role: available ? Accessible.ButtonMenu : Accessible.Button
    Accessible.name: available ? qsTr("Time: %1").arg(rangeTitle) : qsTr("Time (not available yet)")

    contentItem: Row {
        spacing: 3
        Text {
            objectName: "timePillTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.available ? root.rangeTitle : qsTr("Time")
            textFormat: Text.PlainText
            font: root.font
            color: root.enabled ? Theme.colors["color/text/primary-2"] : Theme.colors["Labels/Secondary"]
        }
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: "icon/caret-down"
            tint: root.enabled ? Theme.colors["color/text/primary-2"] : Theme.colors["Labels/Secondary"]
        }
    }
}
