import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// One event's details: back to the agenda, the title block, the meeting service, place and
// countdown, "Join Meeting" and "Open in Calendar". The event's texts are drawn as plain text.
Item {
    id: root

    required property QtObject calendar
    required property int session
    readonly property var content: calendar.details

    width: 211
    height: content.height || 130

    Component.onCompleted: if (calendar.focusesBackOnAppear) backButton.forceActiveFocus()

    ColumnLayout {
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12

        StaticRowButton {
            id: backButton
            objectName: "backButton"
            Layout.preferredHeight: 13
            Accessible.name: qsTr("Back to Agenda")
            onClicked: root.calendar.back(root.session)
            onActiveFocusChanged: if (activeFocus) root.calendar.setFocus("back", "")
            contentItem: Row {
                spacing: 8
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5.518
                    height: 9.518
                    rotation: 180
                    name: "icon/chevron-right"
                    tint: Theme.colors["color/icon/secondary-3"]
                }
                Text {
                    text: qsTr("Back")
                    font: Theme.fonts.footnote
                    color: Theme.colors["color/text/secondary-3"]
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: root.content.spoken || ""

            Text {
                objectName: "eventTitle"
                Layout.fillWidth: true
                Layout.preferredHeight: 16
                text: root.content.title || ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
            }
            RowLayout {
                Layout.preferredHeight: 13
                spacing: 8
                Text {
                    text: root.content.day || ""
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/primary-2"]
                }
                Rectangle {
                    Layout.preferredWidth: 4
                    Layout.preferredHeight: 4
                    radius: 2
                    color: Theme.colors["color/text/secondary"]
                }
                Text {
                    text: root.content.time || ""
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary"]
                }
            }
            RowLayout {
                visible: (root.content.duration || "").length > 0
                Layout.preferredHeight: 16
                spacing: 8
                KitIcon {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    name: "icon/clock-filled"
                    tint: Theme.colors["color/text/secondary"]
                }
                Text {
                    text: root.content.duration || ""
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary"]
                }
            }
        }

        ColumnLayout {
            readonly property bool hasService: (root.content.service || "").length > 0
            readonly property bool hasLocation: (root.content.location || "").length > 0
            readonly property bool hasCountdown: (root.content.startsIn || "").length > 0
            visible: hasService || hasLocation || hasCountdown
            Layout.fillWidth: true
            spacing: 8
            Accessible.ignored: true

            RowLayout {
                visible: parent.hasService
                Layout.preferredHeight: 15
                spacing: 8
                KitIcon {
                    visible: (root.content.serviceLogo || "").length > 0
                    Layout.preferredWidth: 15
                    Layout.preferredHeight: 15
                    name: root.content.serviceLogo || ""
                }
                Text {
                    text: root.content.service || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    font: Theme.fonts.callout
                    color: Theme.colors["color/text/primary-2"]
                }
            }
            Text {
                objectName: "eventLocation"
                visible: parent.hasLocation
                Layout.fillWidth: true
                Layout.preferredHeight: 15
                text: root.content.location || ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.fonts.callout
                color: Theme.colors["color/text/primary-2"]
            }
            Text {
                visible: parent.hasCountdown
                Layout.preferredHeight: 13
                text: root.content.startsIn || ""
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary"]
            }
        }

        CalendarActionButton {
            objectName: "joinButton"
            visible: root.content.showsJoin || false
            Layout.fillWidth: true
            title: "Join Meeting"
            isPrimary: true
            available: root.content.canJoin || false
            onClicked: root.calendar.join()
        }
        CalendarActionButton {
            objectName: "openInCalendarButton"
            Layout.fillWidth: true
            title: "Open in Calendar"
            available: root.calendar.canOpenCalendarApp
            onClicked: root.calendar.openInCalendar()
        }
    }
}
