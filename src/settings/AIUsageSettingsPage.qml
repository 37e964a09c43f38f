import QtQuick
import Brenlux.Ui

// AI Usage: the services with their connection (each opens its page), what the rings' detail
// cards show, and how the rings are drawn and ordered.
Column {
    id: root

    required property QtObject settings
    readonly property QtObject usage: settings.aiUsage
    readonly property var details: usage.details

    width: parent ? parent.width : implicitWidth
    spacing: 16

    // The rows' accessory: the chevron symbol in the body size at semibold weight, as the
    // window's other link rows draw it.
    component Chevron: KitIcon {
        objectName: "rowChevron"
        width: 9
        height: 14
        name: "symbol:chevron.right"
        tint: Theme.colors["color/text/secondary"]
        Accessible.ignored: true
    }

    component DetailRow: PreferenceRow {
        id: row
        required property string field
        property bool editable: true
        objectName: field + "Row"
        PreferenceToggle {
            objectName: row.field
            label: row.title
            tint: Theme.colors["color/accent/blue-4"]
            isOn: root.details[row.field] === true
            enabled: row.editable
            onToggledTo: function (on) { root.usage.setDetail(row.field, on) }
        }
    }

    SettingsSection {
        objectName: "aiServicesSection"
        title: qsTr("Services")
        Repeater {
            model: root.usage.services
            delegate: StaticRowButton {
                id: serviceButton
                required property var modelData
                objectName: "aiService-" + modelData.id
                width: parent.width
                Accessible.name: modelData.title
                Accessible.description: modelData.hint
                onClicked: root.usage.openService(modelData.id)
                contentItem: PreferenceRow {
                    title: serviceButton.modelData.title
                    description: serviceButton.modelData.summary
                    titleItem: Component {
                        ServiceStatusHeader {
                            name: serviceButton.modelData.title
                            status: serviceButton.modelData.status
                        }
                    }
                    Chevron {}
                }
            }
        }
    }

    Column {
        objectName: "aiUsageOptions"
        width: parent.width
        spacing: 16
        enabled: root.settings.savesSettings

        SettingsSection {
            title: qsTr("Usage Details")
            DetailRow {
                field: "showSessionUsage"
                title: qsTr("Show Session Usage")
                description: qsTr("Show usage for the current session or short-term limit.")
            }
            DetailRow {
                field: "showWeeklyUsage"
                title: qsTr("Show Weekly Usage")
                description: qsTr("Show longer-term usage when the service provides it.")
            }
            DetailRow {
                field: "showResetTime"
                title: qsTr("Show Reset Time")
                description: qsTr("Show when the current usage limit resets.")
            }
            DetailRow {
                field: "showRemainingUsage"
                title: qsTr("Show Remaining Usage")
                description: qsTr("Show how much usage is still available.")
            }
            DetailRow {
                field: "showLastActivity"
                title: qsTr("Show Last Activity")
                description: qsTr("Show when the service was last used.")
            }
        }

        SettingsSection {
            title: qsTr("Display")
            PreferenceRow {
                title: qsTr("Show Percentage As")
                description: qsTr("Choose whether usage rings display used or remaining percentage.")
                SettingsPopUp {
                    objectName: "percentageMode"
                    label: qsTr("Show Percentage As")
                    options: root.usage.percentageModes
                    selection: root.details.percentageMode
                    onPicked: function (value) { root.usage.setDetail("percentageMode", value) }
                }
            }
            StaticRowButton {
                objectName: "ringStyle"
                width: parent.width
                Accessible.name: qsTr("Ring Style")
                Accessible.description: qsTr("Not available yet")
                contentItem: PreferenceRow {
                    title: qsTr("Ring Style")
                    description: qsTr("Choose how usage rings are colored.")
                    Chevron {}
                }
            }
            DetailRow {
                field: "showPercentageBelowRing"
                title: qsTr("Show Percentage Below Ring")
                description: qsTr("Display the usage percentage below each service icon.")
            }
            DetailRow {
                field: "showResetTimeOnHover"
                title: qsTr("Show Reset Time on Hover")
                description: qsTr("Show the next reset time when you hover over a usage ring.")
                editable: root.details.showResetTime === true
            }
            Rectangle {
                objectName: "ringOrderCard"
                width: parent.width
                implicitHeight: card.implicitHeight + 22
                radius: 16
                color: "transparent"
                border.width: 1
                border.color: Theme.colors["color/border/subtle-3"]

                Column {
                    id: card
                    x: 11
                    y: 11
                    width: parent.width - 22
                    spacing: 20

                    Column {
                        width: parent.width
                        spacing: 8
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("Ring Order") + ", "
                                         + qsTr("Choose the order of usage rings in the Overview panel.")
                        Text {
                            text: qsTr("Ring Order")
                            font: Theme.fonts.callout
                            color: Theme.colors["color/text/primary-2"]
                            Accessible.ignored: true
                        }
                        Text {
                            width: parent.width
                            text: qsTr("Choose the order of usage rings in the Overview panel.")
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/secondary"]
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                    }
                    ReorderList {
                        id: ringOrderList
                        objectName: "ringOrder"
                        width: parent.width
                        items: root.usage.ringOrder.map(function (entry) { return entry.id })
                        rowHeight: 15
                        spacing: 8
                        handleSpacing: 12
                        handle: Component { ReorderBarsHandle { height: 15 } }
                        row: Component {
                            TitledReorderRow {
                                property var item
                                name: {
                                    const found = root.usage.ringOrder.find(function (entry) { return entry.id === item })
                                    return found ? found.title : ""
                                }
                            }
                        }
                        onMoveRequested: function (item, index) { root.usage.moveRing(item, index) }
                    }
                    SettingsPillButton {
                        objectName: "resetRingOrder"
                        text: qsTr("Reset Order")
                        font: Theme.fonts.subheadline
                        enabled: !root.usage.hasDefaultRingOrder
                        // The rows glide back to the default order with ease-in-out over 0.2 s.
                        onClicked: {
                            ringOrderList.glideNextOrder(200, Easing.InOutQuad)
                            root.usage.resetRingOrder()
                        }
                    }
                }
            }
        }
    }
}
