import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// The agenda: the next events grouped by day, each row opening the event's details. Event
// titles, times and places come from other people's invitations and are drawn as plain text.
Item {
    id: root

    required property QtObject calendar
    required property int session
    readonly property var days: calendar.agenda.days || []

    width: 211
    height: calendar.agenda.height || 40

    function focusReturnRow() {
        for (let i = 0; i < rowRepeaterHost.children.length; ++i) {
            const day = rowRepeaterHost.children[i]
            if (day.focusRow && day.focusRow(root.calendar.returnFocus))
                return
        }
    }
    Component.onCompleted: if (calendar.returnFocus.length > 0) Qt.callLater(focusReturnRow)

    component NewEventButton: StaticRowButton {
        objectName: "newEventButton"
        hoverEnabled: true
        visible: root.calendar.canCreateEvents
        Accessible.name: qsTr("New Event")
        onClicked: root.calendar.openNewEvent(root.session)
        KitToolTip {
            objectName: "newEventToolTip"
            // A screen on its way out is disabled; its tooltip goes with it at once.
            visible: parent.hovered && parent.enabled
            text: qsTr("New Event")
            // Under the button and inside the card's window: the button sits at its top right.
            x: parent.width - width
            y: parent.height + 4
            margins: 4
        }
        contentItem: Item {
            implicitWidth: 16
            implicitHeight: 16
            KitIcon {
                anchors.centerIn: parent
                width: 12
                height: 12
                name: "icon/plus-small"
                tint: Theme.colors["color/icon/primary-2"]
            }
        }
    }

    RowLayout {
        visible: root.days.length === 0
        x: 12
        y: 12
        width: parent.width - 24
        height: 16
        spacing: 8
        Text {
            text: qsTr("No upcoming events")
            font: Theme.fonts.body
            color: Theme.colors["color/text/secondary"]
            Layout.fillWidth: true
        }
        NewEventButton {}
    }

    Column {
        id: rowRepeaterHost
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12

        Repeater {
            model: root.days

            Column {
                id: dayColumn
                required property var modelData
                required property int index
                width: parent.width
                spacing: 12

                function focusRow(id) {
                    for (let i = 0; i < children.length; ++i) {
                        if (children[i].eventID === id) {
                            children[i].forceActiveFocus()
                            return true
                        }
                    }
                    return false
                }

                RowLayout {
                    width: parent.width
                    height: 16
                    spacing: 8
                    Accessible.role: Accessible.Heading
                    Accessible.name: dayColumn.modelData.title + (dayColumn.modelData.date ? ", " + dayColumn.modelData.date : "")
                    Text {
                        text: dayColumn.modelData.title
                        textFormat: Text.PlainText
                        font: Theme.fonts.body
                        color: Theme.colors["color/text/primary-2"]
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: text.length > 0
                        text: dayColumn.modelData.date
                        textFormat: Text.PlainText
                        font: Theme.fonts.body
                        color: Theme.colors["color/text/secondary"]
                    }
                    NewEventButton { visible: dayColumn.index === 0 && root.calendar.canCreateEvents }
                }

                Repeater {
                    model: dayColumn.modelData.rows

                    StaticRowButton {
                        id: rowButton
                        required property var modelData
                        readonly property string eventID: modelData.id
                        objectName: "agendaRow_" + modelData.id
                        width: dayColumn.width
                        height: 35
                        Accessible.name: modelData.spoken
                        Accessible.description: qsTr("Shows the event's details")
                        onClicked: root.calendar.openEvent(modelData.id, root.session)
                        onActiveFocusChanged: if (activeFocus) root.calendar.setFocus("event", modelData.id)

                        contentItem: RowLayout {
                            spacing: 6
                            Rectangle {
                                Layout.preferredWidth: 3
                                Layout.fillHeight: true
                                radius: 1.5
                                color: rowButton.modelData.marker === "violet" ? Theme.colors["color/accent/violet-3"]
                                     : rowButton.modelData.marker === "magenta" ? Theme.colors["color/accent/magenta"]
                                     : Theme.colors["color/accent/blue-3"]
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                RowLayout {
                                    Layout.preferredHeight: 14
                                    spacing: 8
                                    Text {
                                        text: rowButton.modelData.title
                                        textFormat: Text.PlainText
                                        maximumLineCount: 1
                                        elide: Text.ElideRight
                                        Layout.fillWidth: true
                                        font: Theme.fonts.subheadline
                                        color: Theme.colors["color/text/primary-2"]
                                    }
                                    KitIcon {
                                        Layout.preferredWidth: 5.518
                                        Layout.preferredHeight: 9.518
                                        name: "icon/chevron-right"
                                        tint: Theme.colors["color/icon/primary-2"]
                                    }
                                }
                                RowLayout {
                                    Layout.preferredHeight: 13
                                    spacing: 8
                                    Text {
                                        text: rowButton.modelData.time
                                        textFormat: Text.PlainText
                                        font: Theme.fonts.caption
                                        color: Theme.colors["color/text/secondary"]
                                    }
                                    Text {
                                        text: rowButton.modelData.detail
                                        textFormat: Text.PlainText
                                        maximumLineCount: 1
                                        elide: Text.ElideRight
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignRight
                                        font: Theme.fonts.caption
                                        color: Theme.colors["color/text/primary-2"]
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
