import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// An app opened up: its own row as the header (a click collapses it), a message where its
// windows cannot be listed, its windows and tabs, and the other apps' icons along the bottom.
Item {
    id: root

    required property LeftPanelViewData viewData
    required property string selectedRowID

    objectName: "expandedApp"

    AppListRow {
        id: header
        objectName: "expandedHeader"
        width: parent.width
        row: root.viewData.expandedApp
        isExpanded: true
        enabled: true
        onActivated: root.viewData.collapseApp()
    }

    Text {
        id: message
        objectName: "expandedMessage"
        anchors.top: header.bottom
        anchors.topMargin: visible ? 8 : 0
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        height: visible ? implicitHeight : 0
        visible: text.length > 0
        text: root.viewData.expandedMessage
        wrapMode: Text.Wrap
        font: Theme.fonts.body
        color: Theme.colors["color/text/secondary-2"]
    }

    KitIcon {
        id: arrow
        anchors.top: message.bottom
        anchors.topMargin: 9
        anchors.left: parent.left
        name: "icon/current-arrow"
        tint: Theme.colors["color/icon/secondary-6"]
        width: 14
        height: 13.012
    }

    ListView {
        id: children
        objectName: "childList"
        anchors.top: message.bottom
        anchors.topMargin: 8
        anchors.left: arrow.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.bottom: strip.top
        anchors.bottomMargin: 16
        spacing: root.viewData.childGap
        topMargin: 1
        bottomMargin: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.name: qsTr("%1 windows and tabs").arg(root.viewData.expandedApp.name || "")
        model: KeyedRowList { rows: root.viewData.children }

        delegate: AppChildRow {
            width: ListView.view.width
            isSelected: row.id === root.selectedRowID
            onActivated: id => root.viewData.activateChild(id)
        }
    }

    // The other apps, one 24-point icon each; a click opens that app.
    ListView {
        id: strip
        objectName: "appStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 24
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: KeyedRowList { rows: root.viewData.others }

        delegate: StaticRowButton {
            required property var row
            objectName: "stripIcon:" + row.id
            width: 24
            height: 24
            enabled: row.actionable
            opacity: row.actionable ? 1 : 0.5
            Accessible.name: row.name
            onClicked: root.viewData.activateApp(row.id)
            contentItem: AppListIconView {
                size: 24
                name: row.name
                letter: row.letter
                source: row.iconSource
            }
        }
    }
}
