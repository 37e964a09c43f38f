import QtQuick
import Brenlux.Ui

// The capsule search field of the panels. It owns only its focus and its search token: the
// text lives with the caller (bind `query` and store what `queryEdited` reports); Escape
// and Clear are reported back.
Item {
    id: root

    property string query
    property string placeholder
    // Every change moves the keyboard focus into the field.
    property int focusRequest: 0
    readonly property bool isFocused: input.activeFocus
    readonly property string searchToken: Kit.newSearchToken()

    // Typing never writes `query`, so the caller's binding stays.
    signal queryEdited(string text)
    signal clearRequested()
    signal escapeRequested()

    implicitWidth: 240
    implicitHeight: 42

    onFocusRequestChanged: input.forceActiveFocus(Qt.OtherFocusReason)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.colors["color/surface/control"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }

    MouseArea {
        anchors.fill: parent
        onPressed: function (mouse) {
            input.forceActiveFocus(Qt.MouseFocusReason)
            mouse.accepted = false
        }
    }

    Item {
        id: textBox
        anchors.left: parent.left
        anchors.leftMargin: 13
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: clearButton.visible ? 8 : 12
        anchors.verticalCenter: parent.verticalCenter
        height: input.implicitHeight

        PanelSearchAnchor {
            anchors.fill: parent
            token: root.searchToken
            field: input
            focused: input.activeFocus
        }
        Text {
            objectName: "searchPlaceholder"
            anchors.fill: parent
            visible: root.query.length === 0
            text: root.placeholder
            textFormat: Text.PlainText
            font: Theme.fonts.body
            color: Theme.colors["color/text/secondary-5"]
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
        TextInput {
            id: input
            objectName: "searchInput"
            // The search anchor recognises this input by its token.
            property string contentType: root.searchToken
            anchors.fill: parent
            text: root.query
            font: Theme.fonts.body
            color: Theme.colors["color/text/primary-2"]
            selectionColor: Theme.colors["color/accent/blue-4"]
            selectedTextColor: Theme.colors["color/text/inverse"]
            clip: true
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: root.placeholder
            onTextEdited: root.queryEdited(text)
            Keys.onEscapePressed: function (event) {
                root.escapeRequested()
                event.accepted = true
            }
        }
    }

    Item {
        id: clearButton
        objectName: "searchClear"
        visible: root.query.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Clear search")
        Accessible.onPressAction: clearArea.clicked(null)

        KitIcon {
            anchors.fill: parent
            name: "icon/plus"
            rotation: 45
            tint: Theme.colors["color/icon/primary-2"]
        }
        MouseArea {
            id: clearArea
            anchors.fill: parent
            onClicked: {
                root.clearRequested()
                input.forceActiveFocus(Qt.OtherFocusReason)
            }
        }
    }
}
