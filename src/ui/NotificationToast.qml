import QtQuick
import Brenlux.Ui
import QtQuick.Templates as T

// The one-line notice card with one action and a track showing the time left for it. A pure
// view: the caller redraws it with a new `progress` and decides what the action does.
Rectangle {
    id: root

    property string message
    property string accessibilityMessage
    property string actionTitle
    property string actionAccessibilityLabel
    property real progress: 0
    // "standard" or "light"
    property string track: "standard"

    signal action()

    width: 300
    implicitHeight: content.implicitHeight + 32
    radius: 24
    color: Theme.colors["color/surface/base"]

    Accessible.role: Accessible.Grouping

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Row {
            width: parent.width
            spacing: 12

            Text {
                id: notice
                objectName: "toastMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - actionButton.width - parent.spacing)
                text: root.message
                // Messages name items of other programs: never read as markup.
                textFormat: Text.PlainText
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: root.accessibilityMessage.length > 0 ? root.accessibilityMessage : root.message

                HoverHandler { id: noticeHover }
                // Made only while the pointer is on the message.
                Loader {
                    active: noticeHover.hovered
                    sourceComponent: KitToolTip {
                        visible: true
                        text: notice.Accessible.name
                    }
                }
            }

            T.AbstractButton {
                id: actionButton
                objectName: "toastAction"
                anchors.verticalCenter: parent.verticalCenter
                text: root.actionTitle
                font: Theme.fonts.caption
                leftPadding: 8
                rightPadding: 8
                topPadding: 4
                bottomPadding: 4
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                opacity: Kit.pressedOpacity(pressed)
                focusPolicy: Qt.TabFocus
                Accessible.name: root.actionAccessibilityLabel.length > 0 ? root.actionAccessibilityLabel : text
                onClicked: root.action()

                contentItem: Text {
                    text: actionButton.text
                    textFormat: Text.PlainText
                    font: actionButton.font
                    color: Theme.colors["color/text/primary-2"]
                }
                background: Rectangle {
                    radius: height / 2
                    color: Theme.colors["color/surface/raised-3"]
                    border.width: 1
                    border.color: Theme.colors["color/border/subtle-6"]
                }
            }
        }

        Rectangle {
            id: trackBar
            objectName: "toastTrack"
            width: parent.width
            height: 4
            radius: 2
            clip: true
            color: root.track === "light" ? Theme.colors["color/surface/light-3"] : Theme.colors["color/surface/control"]
            Accessible.ignored: true

            Rectangle {
                objectName: "toastTrackFill"
                width: trackBar.width * Kit.clampFraction(root.progress)
                height: 4
                radius: 2
                color: Theme.colors["color/accent/blue-5"]
            }
        }
    }
}
