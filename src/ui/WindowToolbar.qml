import QtQuick
import Brenlux.Ui

// The bar along the top of a window's content: the title, and the caller's controls at the
// trailing end (in a window without a title bar, the bar around them moves the window), on the toolbar's tint with a hairline at the bottom. With no blur behind it, the
// tint lies on the window's own background, so content scrolled under the bar stays hidden.
Rectangle {
    id: root

    property string title
    default property alias trailing: trailingRow.data

    implicitWidth: 600
    implicitHeight: 52
    color: Theme.colors["Window Background"]

    Rectangle {
        anchors.fill: parent
        color: Theme.colors["color/window/toolbar"]
    }
    // In a window that draws its own frame the bar moves the window, wherever none of its
    // controls lies: they stand above this and take their own clicks.
    WindowMoveArea {
        objectName: "toolbarMoveArea"
        anchors.fill: parent
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: trailingRow.left
        anchors.rightMargin: 8
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.headline
        color: Theme.colors["Labels/Primary"]
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.67
        color: Theme.colors["color/window/toolbar-hairline"]
    }
}
