import QtQuick
import Brenlux.Ui
import Brenlux.Panels

// Widgets: which widgets the right panel shows (a switch each), the ones not shown with the
// announced ones marked as coming, and the order of the shown ones, dragged or reset.
Column {
    id: root

    required property QtObject settings
    readonly property var widgets: settings.widgets

    width: parent ? parent.width : implicitWidth
    spacing: 16
    enabled: settings.savesSettings

    component WidgetRow: PreferenceRow {
        id: row
        required property var modelData
        objectName: "widgetRow-" + modelData.id
        title: modelData.title
        description: modelData.summary
        Row {
            spacing: 8
            ComingSoonBadge {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.comingSoon
            }
            PreferenceToggle {
                objectName: "widget-" + row.modelData.id
                anchors.verticalCenter: parent.verticalCenter
                label: row.modelData.title
                tint: Theme.colors["color/accent/blue-4"]
                isOn: row.modelData.shown
                enabled: !row.modelData.comingSoon
                onToggledTo: function (on) { root.settings.setWidgetShown(row.modelData.id, on) }
            }
        }
    }

    SettingsSection {
        title: qsTr("Visible Widgets")
        SettingsEmptyState {
            objectName: "noVisibleWidgets"
            visible: root.widgets.visible.length === 0
            width: parent.width
            title: qsTr("No widgets enabled")
            message: qsTr("Your enabled widgets will appear here.")
        }
        Repeater {
            model: root.widgets.visible
            delegate: WidgetRow {}
        }
    }
    SettingsSection {
        title: qsTr("Available Widgets")
        Repeater {
            model: root.widgets.available
            delegate: WidgetRow {}
        }
    }
    SettingsSection {
        objectName: "widgetOrderSection"
        visible: root.widgets.visible.length > 0
        title: qsTr("Widget Order")
        description: qsTr("Drag widgets to change their order in the right panel.")
        ReorderList {
            objectName: "widgetOrder"
            width: parent.width
            items: root.widgets.visible.map(function (widget) { return widget.id })
            rowHeight: 15
            spacing: 8
            handleSpacing: 12
            handle: Component { ReorderBarsHandle { height: 15 } }
            row: Component {
                TitledReorderRow {
                    property var item
                    name: {
                        const found = root.widgets.visible.find(function (widget) { return widget.id === item })
                        return found ? found.title : ""
                    }
                }
            }
            onMoveRequested: function (item, index) { root.settings.moveVisibleWidget(item, index) }
        }
    }
    SettingsPillButton {
        objectName: "resetWidgetOrder"
        visible: root.widgets.visible.length > 0
        text: qsTr("Reset Order")
        font: Theme.fonts.subheadline
        enabled: root.widgets.hasCustomOrder
        onClicked: root.settings.resetWidgetOrder()
    }
}
