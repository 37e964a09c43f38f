import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The picker of "Add App…": the installed applications by name with their icons, a search
// field over them, several to tick, and "Add" to append the ticked ones to the list.
T.Popup {
    id: root

    required property QtObject picker
    signal closedByUser()

    parent: T.Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 380
    height: Math.min(440, parent ? parent.height - 40 : 440)
    padding: 16
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape
    onClosed: {
        if (picker && picker.isOpen)
            picker.cancel()
        root.closedByUser()
    }
    onOpened: search.forceActiveFocus()
    Component.onCompleted: {
        if (picker && picker.isOpen)
            open()
    }

    Connections {
        target: root.picker
        function onPickerChanged() {
            if (root.picker.isOpen && !root.visible)
                root.open()
            else if (!root.picker.isOpen && root.visible)
                root.close()
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.colors["color/effect/shadow"]
    }
    background: Rectangle {
        radius: 14
        color: Theme.colors["color/surface/raised-2"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
    contentItem: Item {
        objectName: "patientAppsPicker"
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Choose apps that use the screen edge themselves.")

        Text {
            id: heading
            width: parent.width
            text: qsTr("Choose apps that use the screen edge themselves.")
            font: Theme.fonts.callout
            color: Theme.colors["color/text/primary-2"]
            wrapMode: Text.Wrap
        }
        Rectangle {
            id: searchBox
            anchors.top: heading.bottom
            anchors.topMargin: 12
            width: parent.width
            height: 26
            radius: 6
            color: Theme.colors["color/surface/control"]
            border.width: 1
            border.color: search.activeFocus ? Theme.colors["color/effect/focus-ring"] : Theme.colors["color/border/control"]
            TextInput {
                id: search
                objectName: "patientAppsSearch"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: TextInput.AlignVCenter
                font: Theme.fonts.callout
                color: Theme.colors["color/text/primary-2"]
                clip: true
                activeFocusOnTab: true
                text: root.picker ? root.picker.query : ""
                onTextEdited: root.picker.query = text
                Keys.onDownPressed: list.forceActiveFocus()
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("Search apps")
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: search.text.length === 0
                    text: qsTr("Search apps")
                    font: Theme.fonts.callout
                    color: Theme.colors["color/text/secondary"]
                }
            }
        }
        ListView {
            id: list
            objectName: "patientAppsChoices"
            anchors.top: searchBox.bottom
            anchors.topMargin: 10
            anchors.bottom: buttons.top
            anchors.bottomMargin: 12
            width: parent.width
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.picker ? root.picker.choices : []
            keyNavigationEnabled: true
            Keys.onSpacePressed: if (currentItem) root.picker.toggle(currentItem.appId)
            Keys.onReturnPressed: root.picker.add()
            delegate: Rectangle {
                id: choice
                required property var modelData
                required property int index
                readonly property string appId: modelData.id
                objectName: "patientChoice-" + modelData.id
                width: ListView.view.width
                height: 30
                radius: 6
                color: ListView.isCurrentItem && list.activeFocus ? Theme.colors["color/surface/raised-3"] : "transparent"
                Accessible.role: Accessible.CheckBox
                Accessible.name: modelData.name
                Accessible.checked: modelData.selected || modelData.listed

                Rectangle {
                    id: tick
                    anchors.left: parent.left
                    anchors.leftMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 4
                    color: choice.modelData.selected || choice.modelData.listed ? Theme.colors["color/accent/blue-4"] : "transparent"
                    border.width: 1
                    border.color: Theme.colors["color/border/subtle-6"]
                    opacity: choice.modelData.listed ? 0.5 : 1
                    KitIcon {
                        anchors.centerIn: parent
                        width: 10
                        height: 10
                        visible: choice.modelData.selected || choice.modelData.listed
                        name: "symbol:checkmark"
                        tint: "white"
                    }
                }
                Image {
                    id: icon
                    anchors.left: tick.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize: Qt.size(40, 40)
                    source: "image://settingsappicon/" + encodeURIComponent(choice.modelData.icon)
                }
                Text {
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: choice.modelData.name
                    textFormat: Text.PlainText
                    font: Theme.fonts.callout
                    color: Theme.colors["color/text/primary-2"]
                    elide: Text.ElideRight
                    opacity: choice.modelData.listed ? 0.5 : 1
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !choice.modelData.listed
                    onClicked: {
                        list.currentIndex = choice.index
                        root.picker.toggle(choice.modelData.id)
                    }
                }
            }
            Text {
                anchors.centerIn: parent
                visible: list.count === 0
                text: qsTr("No matching apps")
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary"]
            }
        }
        Row {
            id: buttons
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            spacing: 10
            SettingsPillButton {
                objectName: "patientAppsCancel"
                text: qsTr("Cancel")
                onClicked: root.picker.cancel()
            }
            SettingsPillButton {
                objectName: "patientAppsAdd"
                text: qsTr("Add")
                enabled: root.picker && root.picker.selectedCount > 0
                fill: Theme.colors["Accents/Blue"]
                onClicked: root.picker.add()
            }
        }
    }
}
