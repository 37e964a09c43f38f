import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// A tab of a workspace, 29 points high: its icon, title and domain, read as one element, with
// an optional trailing item.
Item {
    id: root

    // { id, title, domain, source, iconSource }
    property var tab: ({})
    // "domain" for a workspace's tab, "source" for a wizard candidate (its source, else its domain).
    property string subtitleKey: "domain"
    property Item trailing: null

    implicitHeight: 29
    height: 29

    AppListIconView {
        id: icon
        objectName: "tabIcon"
        name: root.tab.title || ""
        source: root.tab.iconSource || ""
        size: 24
    }
    WorkspaceTabTexts {
        objectName: "tabTexts"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: trailingSlot.left
        anchors.rightMargin: trailingSlot.width > 0 ? 8 : 0
        title: root.tab.title || ""
        subtitle: root.tab[root.subtitleKey] || ""
        Accessible.role: Accessible.StaticText
        Accessible.name: title + ", " + subtitle
    }
    Item {
        id: trailingSlot
        anchors.right: parent.right
        width: root.trailing ? root.trailing.width : 0
        height: parent.height
        children: root.trailing ? [root.trailing] : []
    }
}
