import QtQuick
import Brenlux.Ui

// A tab at a workspace's app level. Its remove control shows at half opacity while the row is
// hovered and can never be pressed: tabs leave a workspace in the library window.
WorkspaceTabRow {
    id: root

    property bool isHovered: false

    PanelHoverTracker {
        anchors.fill: parent
        onHoverChanged: inside => root.isHovered = inside
    }

    trailing: PanelButtonBase {
        objectName: "tabRemove"
        width: 24
        height: 24
        enabled: false
        opacity: root.isHovered ? 0.5 : 0
        helpText: qsTr("Not available yet")
        accessibilityLabel: qsTr("Remove %1 (not available yet)").arg(root.tab.title || "")
        Accessible.ignored: !root.isHovered
        contentItem: KitIcon {
            width: 24
            height: 24
            name: "icon/workspace-remove"
        }
    }
}
