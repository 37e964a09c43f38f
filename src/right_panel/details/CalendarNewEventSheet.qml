import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Brenlux.Ui

// The new-event sheet: a title, all-day, the day, the start and end times and the calendar,
// then "Cancel" and "Add". The draft lives here until the sheet goes; the controller checks
// and saves it.
FocusScope {
    id: root

    required property QtObject calendar
    required property int session
    property var draft: calendar.newEventDraft()
    readonly property bool canSave: calendar.canSave(draft)

    width: 211
    height: 308

    function change(key, value) {
        const next = Object.assign({}, root.draft)
        next[key] = value
        // A start at or after the end moves the end an hour after it.
        if (key === "start" && next.end <= next.start)
            next.end = (next.start + 60) % 1440
        root.draft = next
    }
    function save() {
        if (root.canSave)
            root.calendar.save(root.draft, root.session)
    }

    Keys.onReturnPressed: save()
    Keys.onEnterPressed: save()

    ColumnLayout {
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12

        RowLayout {
            Layout.preferredHeight: 20
            spacing: 10
            StaticRowButton {
                Accessible.name: qsTr("Back")
                onClicked: root.calendar.cancelNewEvent(root.session)
                contentItem: Item {
                    implicitWidth: 16
                    implicitHeight: 20
                    KitIcon {
                        anchors.centerIn: parent
                        width: 5.518
                        height: 9.518
                        rotation: 180
                        name: "icon/chevron-right"
                        tint: Theme.colors["color/icon/primary-2"]
                    }
                }
            }
            Text {
                text: qsTr("New Event")
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            radius: 16
            color: Theme.colors["color/surface/control"]
            border.width: 1
            border.color: Theme.colors["color/border/subtle-6"]
            TextInput {
                id: titleField
                objectName: "titleField"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: TextInput.AlignVCenter
                focus: true
                clip: true
                text: root.draft.title
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
                Accessible.name: qsTr("Title")
                onTextEdited: root.change("title", text)
                Keys.onReturnPressed: root.save()
                Keys.onEnterPressed: root.save()
                Text {
                    visible: titleField.text.length === 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Title")
                    font: Theme.fonts.body
                    color: Theme.colors["color/text/secondary"]
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 136
            spacing: 8

            component SheetRow: RowLayout {
                property alias label: rowLabel.text
                Layout.fillWidth: true
                Layout.preferredHeight: 28
                spacing: 8
                Text {
                    id: rowLabel
                    font: Theme.fonts.subheadline
                    color: Theme.colors["color/text/secondary"]
                    Layout.fillWidth: true
                }
            }

            SheetRow {
                label: qsTr("All-day")
                PreferenceToggle {
                    objectName: "allDayToggle"
                    label: qsTr("All-day")
                    isOn: root.draft.allDay
                    tint: Theme.colors["color/accent/blue-4"]
                    onToggledTo: (on) => root.change("allDay", on)
                }
            }
            SheetRow {
                label: qsTr("Day")
                KitDayField {
                    label: qsTr("Day")
                    day: root.draft.day
                    onEdited: (day) => root.change("day", day)
                }
            }
            SheetRow {
                label: qsTr("Time")
                Row {
                    spacing: 6
                    enabled: !root.draft.allDay
                    opacity: enabled ? 1 : 0.45
                    KitTimeField {
                        objectName: "startField"
                        label: qsTr("Starts")
                        minutes: root.draft.start
                        onEdited: (minutes) => root.change("start", minutes)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u2013"
                        textFormat: Text.PlainText
                        color: Theme.colors["color/text/secondary"]
                    }
                    KitTimeField {
                        objectName: "endField"
                        label: qsTr("Ends")
                        minutes: root.draft.end
                        onEdited: (minutes) => root.change("end", minutes)
                    }
                }
            }
            SheetRow {
                label: qsTr("Calendar")
                ComboBox {
                    id: calendarPicker
                    objectName: "calendarPicker"
                    Layout.preferredWidth: 100
                    Layout.preferredHeight: 24
                    font: Theme.fonts.caption
                    model: root.calendar.calendarChoices
                    textRole: "title"
                    valueRole: "id"
                    Accessible.name: qsTr("Calendar")
                    Component.onCompleted: currentIndex = indexOfValue(root.draft.calendarID)
                    // Calendar names come from the calendar folders: plain text on the dark card.
                    background: Rectangle {
                        radius: 6
                        color: Theme.colors["color/surface/control"]
                        border.width: 1
                        border.color: Theme.colors["color/border/subtle-6"]
                    }
                    contentItem: Text {
                        leftPadding: 8
                        rightPadding: 18
                        text: calendarPicker.displayText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/primary-2"]
                    }
                    indicator: Text {
                        x: calendarPicker.width - width - 7
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u25be"
                        font: Theme.fonts.caption
                        color: Theme.colors["color/icon/primary-2"]
                    }
                    // Each calendar's name as plain text: names come from the server that shares
                    // the calendar, and the style's own rows would read them as markup.
                    delegate: T.ItemDelegate {
                        id: choiceRow
                        required property var modelData
                        required property int index
                        objectName: "calendarChoice" + index
                        width: ListView.view ? ListView.view.width : implicitWidth
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: 24
                        leftPadding: 8
                        rightPadding: 8
                        hoverEnabled: true
                        highlighted: calendarPicker.highlightedIndex === index
                        contentItem: Text {
                            text: choiceRow.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/primary-2"]
                        }
                        background: Rectangle {
                            radius: 5
                            color: choiceRow.highlighted ? Theme.colors["Accents/Blue"] : "transparent"
                        }
                    }
                    popup: T.Popup {
                        objectName: "calendarChoices"
                        y: calendarPicker.height + 4
                        width: Math.max(calendarPicker.width, 160)
                        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                        padding: 6
                        margins: 8
                        contentItem: ListView {
                            clip: true
                            implicitHeight: contentHeight
                            model: calendarPicker.popup.visible ? calendarPicker.delegateModel : null
                            currentIndex: calendarPicker.highlightedIndex
                        }
                        background: Rectangle {
                            radius: 8
                            color: Theme.colors["color/surface/raised-2"]
                            border.width: 1
                            border.color: Theme.colors["color/border/subtle-6"]
                        }
                    }
                    onActivated: root.change("calendarID", currentValue)
                }
            }
        }

        Text {
            objectName: "newEventError"
            Layout.fillWidth: true
            Layout.preferredHeight: 16
            text: root.calendar.newEventError
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.fonts.caption
            color: Theme.colors["color/accent/red"]
            Accessible.ignored: text.length === 0
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            spacing: 8
            Item { Layout.fillWidth: true }
            SettingsPillButton {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: root.calendar.cancelNewEvent(root.session)
            }
            SettingsPillButton {
                objectName: "addButton"
                text: qsTr("Add")
                enabled: root.canSave
                onClicked: root.save()
            }
        }
    }
}
