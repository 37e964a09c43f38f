import QtQuick
import Brenlux.Ui

// The customize popover: the shown widgets with a remove button each, the widgets that can be
// added, and those announced as coming. Reads the right panel model and calls it.
Item {
    id: root

    required property QtObject model

    width: 196
    implicitHeight: column.implicitHeight + 20

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Customize Widgets")

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors["color/surface/base-4"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-2"]
    }

    Column {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: 10

        Text {
            objectName: "customizeTitle"
            height: 14
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Customize Widgets")
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/secondary"]
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Repeater {
            model: root.model ? root.model.shownWidgetNames : []

            Item {
                id: shownRow
                required property string modelData
                readonly property string title: root.model ? root.model.widgetTitle(modelData) : ""
                width: column.width
                height: 18

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - removeButton.width - 8
                    text: shownRow.title
                    font: Theme.fonts.subheadline
                    color: Theme.colors["color/text/primary-2"]
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                FirstClickButton {
                    id: removeButton
                    objectName: "remove-" + shownRow.modelData
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    accessibilityLabel: qsTr("Remove %1").arg(shownRow.title)
                    onActivated: root.model.removeWidgetNamed(shownRow.modelData)

                    KitIcon {
                        width: 18
                        height: 18
                        name: "icon/widget-remove"
                        tint: Theme.colors["color/icon/primary-2"]
                    }
                    HoverHandler { id: removeHover }
                    KitToolTip {
                        visible: removeHover.hovered
                        text: removeButton.accessibilityLabel
                    }
                }
            }
        }

        Rectangle {
            width: column.width
            height: 1
            color: Theme.colors["color/surface/raised-3"]
            Accessible.ignored: true
        }

        Repeater {
            model: root.model ? root.model.inactiveWidgetNames : []

            FirstClickButton {
                id: addButton
                required property string modelData
                readonly property string title: root.model ? root.model.widgetTitle(modelData) : ""
                objectName: "add-" + modelData
                accessibilityLabel: qsTr("Add %1").arg(title)
                onActivated: root.model.addWidgetNamed(modelData)

                Row {
                    height: 14
                    spacing: 8
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        name: "icon/plus-small"
                        tint: Theme.colors["color/icon/primary-2"]
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: addButton.title
                        font: Theme.fonts.subheadline
                        color: Theme.colors["color/text/primary-2"]
                    }
                }
                HoverHandler { id: addHover }
                KitToolTip {
                    visible: addHover.hovered
                    text: addButton.accessibilityLabel
                }
            }
        }

        Repeater {
            model: root.model ? root.model.comingSoonWidgetNames : []

            Item {
                id: comingRow
                required property string modelData
                readonly property string title: root.model ? root.model.widgetTitle(modelData) : ""
                objectName: "coming-" + modelData
                width: column.width
                height: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("%1, coming soon").arg(title)

                Row {
                    spacing: 8
                    height: parent.height
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        name: "icon/plus-small"
                        tint: Theme.colors["color/text/secondary"]
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        // At least 12 points before the note.
                        width: Math.min(implicitWidth, comingRow.width - 20 - comingNote.width - 12)
                        text: comingRow.title
                        font: Theme.fonts.subheadline
                        color: Theme.colors["color/text/secondary"]
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
                Text {
                    id: comingNote
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Coming soon")
                    font: Theme.fonts.subheadline
                    color: Theme.colors["color/text/secondary"]
                    Accessible.ignored: true
                }
            }
        }
    }
}
