import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.LeftPanel

// An app of a workspace, 24 points high: its icon and name and, when it hosts tabs here, their
// number and a chevron; only then is it a button that shows those tabs.
PanelButtonBase {
    id: root

    // { id, name, iconSource, count, countText, label }
    property var app: ({})
    readonly property bool opens: (app.count || 0) >= 1

    signal open()

    enabled: opens
    opacity: 1
    focusPolicy: opens ? Qt.TabFocus : Qt.NoFocus
    Accessible.role: opens ? Accessible.Button : Accessible.StaticText
    accessibilityLabel: opens ? app.label : app.name
    Accessible.description: opens ? qsTr("Shows its tabs in this workspace") : ""
    implicitHeight: 24
    onClicked: open()

    contentItem: RowLayout {
        spacing: 8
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
            visible: root.opens
            text: root.app.countText || ""
            font: Theme.fonts.headline
            color: Theme.colors["color/text/primary-2"]
        }
        KitIcon {
            visible: root.opens
            Layout.preferredWidth: 5.518
            Layout.preferredHeight: 9.518
            Layout.rightMargin: 8
            name: "icon/chevron-right"
            tint: Theme.colors["color/icon/primary-2"]
        }
        Item {
            visible: !root.opens
            Layout.preferredWidth: 8
        }
    }
}
