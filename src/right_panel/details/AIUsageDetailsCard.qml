import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// The details card of a usage ring: the tool's logo and name, a section per limit with its
// used (and remaining) share and a bar, or its note, and the last-use line. Every text comes
// from other programs' reports and is drawn as plain text.
Rectangle {
    id: root

    // The controller's `aiUsage` map.
    property var content: ({})

    width: 211
    height: content.height || 0
    radius: 16
    color: Theme.colors["color/surface/base"]

    Accessible.role: Accessible.StaticText
    Accessible.name: content.spoken || ""

    ColumnLayout {
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        RowLayout {
            Layout.preferredHeight: 18
            spacing: 8

            Item {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                KitIcon {
                    anchors.centerIn: parent
                    name: root.content.logoName || ""
                    width: root.content.logoWidth || 0
                    height: root.content.logoHeight || 0
                    tint: Theme.colors["color/icon/primary-2"]
                }
            }
            Text {
                objectName: "aiUsageTitle"
                Layout.fillWidth: true
                text: root.content.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
                Accessible.ignored: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16

            Repeater {
                model: root.content.sections || []

                ColumnLayout {
                    id: section
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredHeight: modelData.hasUsed ? 44 : 40
                    spacing: 4

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 13
                        spacing: 8
                        Text {
                            text: section.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/primary-2"]
                            Accessible.ignored: true
                        }
                        Text {
                            text: section.modelData.resets
                            textFormat: Text.PlainText
                            visible: text.length > 0
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/secondary"]
                            Accessible.ignored: true
                        }
                    }
                    RowLayout {
                        visible: section.modelData.hasUsed
                        Layout.fillWidth: true
                        Layout.preferredHeight: 13
                        spacing: 8
                        Text {
                            objectName: "usedText"
                            text: section.modelData.usedText
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/primary-2"]
                            Accessible.ignored: true
                        }
                        Text {
                            text: section.modelData.remainingText
                            textFormat: Text.PlainText
                            visible: text.length > 0
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/secondary"]
                            Accessible.ignored: true
                        }
                    }
                    Item {
                        // The bar: a full track and the used share over it.
                        visible: section.modelData.hasUsed
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        Layout.bottomMargin: 4
                        Layout.preferredHeight: 2
                        Rectangle {
                            anchors.fill: parent
                            radius: 1
                            color: Theme.colors["color/surface/raised-4"]
                        }
                        Rectangle {
                            width: parent.width * section.modelData.fraction
                            height: 2
                            radius: 1
                            color: Theme.colors["color/surface/light-3"]
                        }
                    }
                    Item {
                        visible: !section.modelData.hasUsed
                        Layout.fillWidth: true
                        Layout.preferredHeight: 23
                        Text {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            text: section.modelData.note
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/secondary"]
                            Accessible.ignored: true
                        }
                    }
                }
            }

            Text {
                objectName: "lastUsed"
                visible: root.content.hasLastUsed || false
                Layout.fillWidth: true
                Layout.preferredHeight: 13
                text: root.content.lastUsed || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary"]
                Accessible.ignored: true
            }
        }
    }
}
