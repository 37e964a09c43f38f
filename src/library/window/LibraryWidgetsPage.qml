import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui
import Brenlux.LeftPanel

// The Widgets page: the widgets the right panel shows (Configure, Remove) and the ones it could
// show (Add; three announced as coming), or, in the order mode, the shown widgets' order with a
// handle each (dragged, or moved with ↑ and ↓), Reset Order and Done.
Column {
    id: root

    required property QtObject library
    property Item window: null
    readonly property var widgets: library.widgetsPage

    spacing: 34

    component Heading: Text {
        font: Theme.fonts.title3
        color: Theme.colors["color/text/primary-2"]
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    component WidgetRow: Rectangle {
        id: widgetCard
        // { id, title, summary, comingSoon }
        required property var row
        default property alias actions: buttons.data
        readonly property var modelData: widgetCard.row
        width: root.width
        height: content.implicitHeight + 20
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["color/border/subtle-3"]
        objectName: "widgetRow-" + modelData.id
        Accessible.role: Accessible.Grouping
        Accessible.name: modelData.title

        Column {
            id: content
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 16
            Row {
                width: parent.width
                spacing: 12
                Column {
                    width: parent.width - (badge.visible ? badge.width + 12 : 0)
                    spacing: 8
                    Accessible.role: Accessible.StaticText
                    Accessible.name: widgetCard.modelData.title + ", " + widgetCard.modelData.summary
                    Text {
                        text: widgetCard.modelData.title
                        font: Theme.fonts.callout
                        color: Theme.colors["color/text/primary-2"]
                        Accessible.ignored: true
                    }
                    Text {
                        width: parent.width
                        text: widgetCard.modelData.summary
                        wrapMode: Text.Wrap
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary"]
                        Accessible.ignored: true
                    }
                }
                ComingSoonBadge {
                    id: badge
                    visible: widgetCard.modelData.comingSoon === true
                }
            }
            Row {
                id: buttons
                spacing: 10
            }
        }
    }

    // The normal view.
    Column {
        objectName: "widgetsNormalView"
        visible: !root.widgets.orderMode
        width: root.width
        spacing: 34

        Column {
            width: parent.width
            spacing: 16
            Item {
                width: parent.width
                height: Math.max(29, activeHeading.implicitHeight, customize.implicitHeight)
                Heading {
                    id: activeHeading
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Active Widgets")
                }
                SettingsPillButton {
                    id: customize
                    objectName: "customizeWidgetOrder"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.widgets.canCustomize === true
                    text: qsTr("Customize Order")
                    onClicked: {
                        const fromKeyboard = activeFocus
                        root.library.setCustomizingWidgetOrder(true)
                        if (fromKeyboard)
                            root.focusFirstHandle()
                    }
                }
            }
            LibraryPageEmptyMessage {
                objectName: "noActiveWidgets"
                visible: root.widgets.active.length === 0
                width: parent.width
                title: qsTr("No widgets enabled")
                message: qsTr("Your enabled widgets will appear here.")
            }
            Column {
                width: parent.width
                spacing: 12
                // Rows follow their widget, keeping their buttons' focus while the lists change.
                Repeater {
                    model: KeyedRowList { rows: root.widgets.active }
                    delegate: WidgetRow {
                        id: activeRow
                        FilledCapsuleButton {
                            objectName: "configureWidget-" + activeRow.modelData.id
                            text: qsTr("Configure")
                            enabled: root.widgets.canConfigure === true
                            Accessible.name: qsTr("Configure %1").arg(activeRow.modelData.title)
                            onClicked: root.library.configureWidget(activeRow.modelData.id)
                        }
                        SettingsPillButton {
                            objectName: "removeWidget-" + activeRow.modelData.id
                            text: qsTr("Remove")
                            enabled: root.widgets.canUpdate === true
                            Accessible.name: qsTr("Remove %1").arg(activeRow.modelData.title)
                            onClicked: root.library.removeWidget(activeRow.modelData.id)
                        }
                    }
                }
            }
        }

        Column {
            width: parent.width
            spacing: 16
            Heading {
                text: qsTr("Available Widgets")
            }
            Column {
                width: parent.width
                spacing: 12
                Repeater {
                    model: KeyedRowList { rows: root.widgets.available }
                    delegate: WidgetRow {
                        id: availableRow
                        FilledCapsuleButton {
                            objectName: "addWidget-" + availableRow.modelData.id
                            text: qsTr("Add")
                            enabled: root.widgets.canUpdate === true && availableRow.modelData.comingSoon !== true
                            Accessible.name: availableRow.modelData.comingSoon === true
                                             ? qsTr("Add %1 (coming soon)").arg(availableRow.modelData.title)
                                             : qsTr("Add %1").arg(availableRow.modelData.title)
                            onClicked: root.library.addWidget(availableRow.modelData.id)
                        }
                    }
                }
            }
        }
    }

    function focusFirstHandle() {
        Qt.callLater(() => {
            const items = orderList.items
            if (items.length === 0)
                return
            const handle = findIn(orderList, "widgetHandle-" + items[0])
            if (handle)
                handle.forceActiveFocus(Qt.TabFocusReason)
        })
    }
    function findIn(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name)
                return child
            const found = findIn(child, name)
            if (found)
                return found
        }
        return null
    }

    // The order mode.
    Column {
        objectName: "widgetsOrderView"
        visible: root.widgets.orderMode === true
        width: root.width
        spacing: 16

        Heading {
            text: qsTr("Widget Order")
        }
        ReorderList {
            id: orderList
            objectName: "libraryWidgetOrder"
            width: parent.width
            items: root.widgets.active.map(function (widget) { return widget.id })
            rowHeight: 16
            spacing: 12
            handleSpacing: 12
            reduceMotion: root.library.reduceMotion
            handle: Component {
                LibraryReorderHandle {
                    readonly property string title: {
                        const found = root.widgets.active.find(function (widget) { return widget.id === item })
                        return found ? found.title : ""
                    }
                    objectName: "widgetHandle-" + item
                    label: qsTr("Reorder %1").arg(title)
                    helpText: qsTr("Press ↑ or ↓ to move %1").arg(title)
                }
            }
            row: Component {
                Text {
                    property var item
                    width: parent ? parent.width : 200
                    text: {
                        const found = root.widgets.active.find(function (widget) { return widget.id === item })
                        return found ? found.title : ""
                    }
                    font: Theme.fonts.callout
                    color: Theme.colors["color/text/primary-2"]
                    Accessible.ignored: true
                }
            }
            onMoveRequested: function (item, index) {
                root.library.moveWidget(item, index)
                root.focusHandleLater(item)
            }
        }
        Text {
            text: qsTr("Drag widgets to change their order.")
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/secondary"]
        }
        Row {
            spacing: 10
            SettingsPillButton {
                objectName: "resetWidgetOrder"
                text: qsTr("Reset Order")
                enabled: root.widgets.hasCustomOrder === true
                onClicked: root.library.resetWidgetOrder()
            }
            FilledCapsuleButton {
                objectName: "widgetOrderDone"
                text: qsTr("Done")
                onClicked: root.library.setCustomizingWidgetOrder(false)
            }
        }
    }

    // A moved handle keeps the keyboard focus once the list shows the new order.
    function focusHandleLater(id) {
        const focused = root.Window.activeFocusItem
        if (!focused || focused.objectName !== "widgetHandle-" + id)
            return
        Qt.callLater(() => {
            const handle = findIn(orderList, "widgetHandle-" + id)
            if (handle)
                handle.forceActiveFocus(Qt.TabFocusReason)
        })
    }
}
