import QtQuick
import Brenlux.Ui

// The framed empty state of a settings list.
Item {
    id: root

    property string title
    property string message

    implicitWidth: 320
    implicitHeight: emptyState.implicitHeight + 40

    PanelEmptyState {
        id: emptyState
        anchors.fill: parent
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        anchors.leftMargin: 11
        anchors.rightMargin: 11
        title: root.title
        message: root.message
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-3"]
    }
}
