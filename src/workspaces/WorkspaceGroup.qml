import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// A titled, collapsible group: a header button with the count and a chevron that turns down
// when expanded, over its rows. Collapsed rows have no height, no opacity and take neither
// clicks nor accessibility focus.
ColumnLayout {
    id: root

    property string title
    property string countText
    property bool isCollapsed: false
    property bool animates: false
    property int duration: 0
    property var easing
    default property alias rows: rowColumn.data

    signal toggle()

    spacing: 0

    PanelButtonBase {
        id: header
        objectName: "groupHeader"
        Layout.fillWidth: true
        readonly property string accessibleValue: root.isCollapsed ? qsTr("Collapsed") : qsTr("Expanded")
        accessibilityLabel: root.title + ", " + root.countText
        helpText: ""
        Accessible.description: root.isCollapsed ? qsTr("Expands the group") : qsTr("Collapses the group")
        padding: 10
        implicitHeight: headerRow.implicitHeight + 20
        onClicked: root.toggle()

        background: Rectangle {
            radius: 12
            color: Theme.colors["color/surface/base-3"]
        }
        contentItem: RowLayout {
            id: headerRow
            spacing: 0
            Text {
                text: root.title
                font: Theme.fonts.callout
                color: Theme.colors["color/text/secondary-7"]
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Row {
                spacing: 10
                Text {
                    text: root.countText
                    font: Theme.fonts.callout
                    color: Theme.colors["color/text/secondary-7"]
                }
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9.518
                    height: 9.518
                    KitIcon {
                        anchors.centerIn: parent
                        width: 5.518
                        height: 9.518
                        rotation: root.isCollapsed ? 0 : 90
                        name: "icon/chevron-right"
                        tint: Theme.colors["color/icon/secondary-8"]
                    }
                }
            }
        }
    }

    Item {
        id: rowsFrame
        objectName: "groupRows"
        Layout.fillWidth: true
        Layout.preferredHeight: root.isCollapsed ? 0 : rowColumn.implicitHeight + 16
        clip: true
        opacity: root.isCollapsed ? 0 : 1
        enabled: !root.isCollapsed
        visible: !root.isCollapsed || height > 0
        Accessible.ignored: root.isCollapsed
        Behavior on Layout.preferredHeight {
            enabled: root.animates
            NumberAnimation { duration: root.duration; easing: root.easing }
        }
        Behavior on opacity {
            enabled: root.animates
            NumberAnimation { duration: root.duration; easing: root.easing }
        }

        ColumnLayout {
            id: rowColumn
            y: 16
            width: parent.width
            spacing: 16
        }
    }
}
