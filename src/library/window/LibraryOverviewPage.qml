import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// The Overview: a greeting, a line of explanation, three action pills and six summary cards,
// in rows of two when the page is at least 548 wide, else in one column. It reads the
// presenter's `overview` values and calls its actions; it changes nothing by itself. The cards'
// rows follow their items by id, so a row that stays keeps its item across changes.
Column {
    id: root

    required property QtObject library
    property Item window: null

    readonly property var overview: library.overview
    readonly property bool twoColumns: width >= 548
    // The greeting of the hour the page came on screen.
    property string greeting: library.greeting()

    spacing: 16
    Component.onCompleted: greeting = library.greeting()
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (root.Window.window && root.Window.window.visible)
                root.greeting = root.library.greeting()
        }
    }

    Column {
        width: root.width
        spacing: 10
        Text {
            objectName: "overviewGreeting"
            text: root.greeting
            font: Theme.fonts.title2
            color: Theme.colors["color/text/primary-2"]
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: qsTr("Quick summary of your saved items, recent activity, and connected tools.")
            font: Theme.fonts.callout
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.WordWrap
        }
    }

    Row {
        spacing: 10
        SettingsPillButton {
            objectName: "overviewNewWorkspace"
            text: qsTr("New Workspace")
            enabled: root.overview.canCreateWorkspace === true
            onClicked: root.library.newWorkspace()
            contentItem: Row {
                spacing: 8
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    name: "symbol:plus"
                    tint: newLabel.color
                }
                Text {
                    id: newLabel
                    text: qsTr("New Workspace")
                    font: Theme.fonts.caption
                    color: parent.parent.enabled ? Theme.colors["color/text/primary-2"] : Theme.colors["Labels/Secondary"]
                }
            }
        }
        SettingsPillButton {
            objectName: "overviewManageWidgets"
            text: qsTr("Manage Widgets")
            onClicked: root.library.selectPage("widgets")
        }
        SettingsPillButton {
            objectName: "overviewConnectService"
            text: qsTr("Connect Service")
            enabled: root.overview.canConnectService === true
            onClicked: root.library.connectService()
        }
    }

    // The six cards, in pairs when there is room for two columns.
    Column {
        id: cards
        objectName: "overviewCards"
        width: root.width
        spacing: 10

        Repeater {
            model: root.twoColumns ? [[workspacesCard, pinnedCard], [recentsCard, activityCard],
                                      [widgetsCard, integrationsCard]]
                                   : [[workspacesCard], [pinnedCard], [recentsCard], [activityCard],
                                      [widgetsCard], [integrationsCard]]
            delegate: Item {
                id: cardRow
                required property var modelData
                readonly property real cardWidth: (cards.width - 10 * (modelData.length - 1)) / modelData.length
                readonly property real rowHeight: {
                    let tallest = 0
                    for (let i = 0; i < modelData.length; ++i)
                        tallest = Math.max(tallest, modelData[i].naturalHeight)
                    return tallest
                }
                width: cards.width
                height: rowHeight
                // Each card's bindings close over the arguments of one call, not over a loop's
                // own binding: a closure made per turn of a loop makes the script engine copy the
                // loop's scope every turn, and Qt 6.4's compiled code can crash the collector
                // when that copy allocates (it reads a stale value off the script stack).
                function place(card, index) {
                    card.parent = cardRow
                    card.x = Qt.binding(() => index * (cardRow.cardWidth + 10))
                    card.width = Qt.binding(() => cardRow.cardWidth)
                    card.fillHeight = Qt.binding(() => cardRow.rowHeight)
                }
                Component.onCompleted: {
                    for (let i = 0; i < modelData.length; ++i)
                        place(modelData[i], i)
                }
            }
        }
    }

    // The cards themselves, made once and placed into their rows above.
    Item {
        width: 0
        height: 0
        visible: false

        LibraryCard {
            id: workspacesCard
            objectName: "workspacesCard"
            readonly property var rows: root.overview.workspaces || []
            symbol: "rectangle.3.group"
            title: qsTr("Workspaces")
            count: root.overview.workspacesCount || ""
            isEmpty: rows.length === 0
            fillsHeight: isEmpty
            minimumHeight: isEmpty ? 236 : 0
            pillTitle: qsTr("View all")
            onPillClicked: root.library.selectPage("workspaces")
            visible: true

            LibraryPageEmptyMessage {
                visible: workspacesCard.isEmpty
                width: parent.width
                padding: 0
                gap: 12
                minimumHeight: 138
                messageWidth: 200
                title: qsTr("No workspaces yet")
                message: qsTr("Create your first workspace to organize related apps, windows, and tabs.")
            }
            Repeater {
                model: KeyedRowList { rows: workspacesCard.rows }
                delegate: Column {
                    required property var row
                    objectName: "overviewWorkspace-" + row.id
                    width: parent.width
                    spacing: 12
                    Accessible.role: Accessible.StaticText
                    Accessible.name: row.name + ", " + row.countText
                    Accessible.description: row.isActive ? qsTr("Active (simulated)") : ""
                    Row {
                        spacing: 4
                        width: parent.width
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - countText.implicitWidth - 8
                                            - (activeLabel.visible ? activeLabel.implicitWidth + 4 : 0))
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.fonts.subheadline
                            color: Theme.colors["color/text/primary-2"]
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 4
                            height: 4
                            radius: 2
                            color: Theme.colors["color/surface/muted-2"]
                        }
                        Text {
                            id: countText
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.countText
                            font: Theme.fonts.subheadline
                            color: Theme.colors["color/text/secondary-7"]
                        }
                        ActiveWorkspaceLabel {
                            id: activeLabel
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.isActive
                            font: Theme.fonts.subheadline
                            dotColor: Theme.colors["color/surface/muted-2"]
                        }
                    }
                    Row {
                        visible: row.apps.length > 0
                        spacing: 8
                        Repeater {
                            model: row.apps
                            delegate: AppListIconView {
                                required property var modelData
                                name: modelData.name
                                source: modelData.iconSource
                                size: 20
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.more > 0
                            text: "+" + row.more
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/secondary-7"]
                        }
                    }
                }
            }
        }

        LibraryCard {
            id: pinnedCard
            objectName: "pinnedCard"
            readonly property var rows: root.overview.pinned || []
            symbol: "pin"
            title: qsTr("Pinned")
            count: root.overview.pinnedCount || ""
            isEmpty: rows.length === 0
            fillsHeight: true
            minimumHeight: isEmpty ? 236 : 0
            pillTitle: qsTr("View all")
            onPillClicked: root.library.selectPage("pinned")

            LibraryPageEmptyMessage {
                visible: pinnedCard.isEmpty
                width: parent.width
                padding: 0
                gap: 12
                minimumHeight: 138
                messageWidth: 200
                title: qsTr("No pinned items")
                message: qsTr("Pin something from the side panel to keep it available here.")
            }
            Column {
                visible: !pinnedCard.isEmpty
                width: parent.width
                spacing: 8
                Repeater {
                    model: KeyedRowList { rows: pinnedCard.rows }
                    delegate: Item {
                        required property var row
                        objectName: "overviewPinned-" + row.id
                        width: parent.width
                        height: Math.max(24, pinText.implicitHeight)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: row.title
                        AppListIconView {
                            y: row.subtitle.length > 0 ? 0 : (parent.height - height) / 2
                            name: row.name
                            source: row.iconSource
                            size: 20
                        }
                        Column {
                            id: pinText
                            x: 28
                            width: parent.width - 28 - 8 - 24
                            anchors.verticalCenter: row.subtitle.length > 0 ? undefined : parent.verticalCenter
                            Text {
                                width: parent.width
                                text: row.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.fonts.subheadline
                                color: Theme.colors["color/text/primary-2"]
                            }
                            Text {
                                visible: row.subtitle.length > 0
                                width: parent.width
                                text: row.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.fonts.caption
                                color: Theme.colors["color/text/secondary-2"]
                            }
                        }
                        KitIcon {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            name: "icon/pin-filled"
                            tint: Theme.colors["color/icon/secondary-2"]
                        }
                    }
                }
            }
        }

        LibraryCard {
            id: recentsCard
            objectName: "recentsCard"
            readonly property var rows: root.overview.recents || []
            symbol: "clock.arrow.trianglehead.counterclockwise.rotate.90"
            title: qsTr("Recents")
            count: root.overview.recentsCount || ""
            isEmpty: rows.length === 0
            fillsHeight: true
            minimumHeight: isEmpty ? 236 : 0
            pillTitle: qsTr("View all")
            onPillClicked: root.library.selectPage("recents")

            LibraryPageEmptyMessage {
                visible: recentsCard.isEmpty
                width: parent.width
                padding: 0
                gap: 12
                minimumHeight: 138
                messageWidth: 200
                title: qsTr("No recent activity")
                message: qsTr("Your recent apps, tabs, windows, and files will appear here as you use your computer.")
            }
            Column {
                visible: !recentsCard.isEmpty
                width: parent.width
                spacing: 12
                LibraryRecentLook {
                    id: recentsLook
                }
                Repeater {
                    model: KeyedRowList { rows: recentsCard.rows }
                    delegate: LibraryRecentLead {
                        required property var row
                        objectName: "overviewRecent-" + row.id
                        width: parent.width
                        entry: row
                        look: recentsLook
                    }
                }
            }
        }

        LibraryCard {
            id: activityCard
            objectName: "activityCard"
            readonly property var activity: root.overview.activity || ({})
            symbol: "chart.bar"
            title: qsTr("Activity")
            count: activity.count || ""
            isEmpty: root.overview.hasActivity !== true
            fillsHeight: isEmpty
            minimumHeight: isEmpty ? 236 : 0
            pillTitle: qsTr("View activity")
            onPillClicked: root.library.selectPage("activity")

            // An empty card shows its header, its message and its pill only.
            SettingsPopUp {
                objectName: "activityHistoryPopUp"
                visible: !activityCard.isEmpty
                label: qsTr("Activity history")
                enabled: root.overview.historyAvailable === true
                selection: enabled ? root.overview.historyRange : "fixed"
                options: enabled ? [{ "value": "threeMonths", "title": qsTr("Last %1 months").arg(3) },
                                    { "value": "sixMonths", "title": qsTr("Last %1 months").arg(6) },
                                    { "value": "twelveMonths", "title": qsTr("Last %1 months").arg(12) }]
                                 : [{ "value": "fixed", "title": qsTr("Last %1 months").arg(6) }]
                onPicked: value => {
                    if (value !== undefined && enabled)
                        root.library.setHistory(value)
                }
            }
            LibraryPageEmptyMessage {
                visible: activityCard.isEmpty
                width: parent.width
                padding: 0
                gap: 12
                minimumHeight: 138
                messageWidth: 200
                title: qsTr("No activity recorded")
                message: qsTr("Activity will appear here once you start using supported apps and services.")
            }
            Column {
                visible: !activityCard.isEmpty
                width: parent.width
                spacing: 16
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("This Week:") + " " + (activityCard.activity.thisWeek || "")
                OverviewActivityHeatmap {
                    width: parent.width
                    heatmap: root.library.heatmap
                }
                Column {
                    spacing: 10
                    Repeater {
                        model: [[qsTr("This Week:"), activityCard.activity.thisWeek || ""],
                                [qsTr("Productive Days:"), activityCard.activity.productiveDays || ""],
                                [qsTr("Best streak:"), activityCard.activity.bestStreak || ""]]
                        delegate: Row {
                            required property var modelData
                            visible: modelData[1].length > 0
                            spacing: 4
                            Text {
                                text: modelData[0]
                                font: Theme.fonts.subheadline
                                color: Theme.colors["color/text/secondary"]
                            }
                            Text {
                                text: modelData[1]
                                font: Theme.fonts.subheadline
                                color: Theme.colors["color/text/primary-2"]
                            }
                        }
                    }
                }
            }
        }

        LibraryCard {
            id: widgetsCard
            objectName: "widgetsCard"
            readonly property var rows: root.overview.widgets || []
            symbol: "widget.small"
            title: qsTr("Widgets")
            count: root.overview.widgetsCount || ""
            isEmpty: rows.length === 0
            fillsHeight: isEmpty
            pillTitle: qsTr("Manage")
            onPillClicked: root.library.selectPage("widgets")

            LibraryPageEmptyMessage {
                visible: widgetsCard.isEmpty
                width: parent.width
                padding: 0
                gap: 12
                minimumHeight: 138
                messageWidth: 200
                title: qsTr("No widgets enabled")
                message: qsTr("Your enabled widgets will appear here.")
            }
            Column {
                visible: !widgetsCard.isEmpty
                spacing: 12
                Repeater {
                    model: KeyedRowList { rows: widgetsCard.rows }
                    delegate: Row {
                        required property var row
                        spacing: 10
                        Accessible.role: Accessible.StaticText
                        Accessible.name: row.title
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            name: "symbol:" + row.symbol
                            tint: Theme.colors["color/text/primary-2"]
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.title
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/primary-2"]
                        }
                    }
                }
            }
        }

        LibraryCard {
            id: integrationsCard
            objectName: "integrationsCard"
            readonly property var rows: root.overview.integrations || []
            symbol: "puzzlepiece.extension"
            title: qsTr("Integrations")
            count: root.overview.integrationsCount || ""
            isEmpty: rows.length === 0
            fillsHeight: isEmpty
            pillTitle: qsTr("Manage")
            pillEnabled: root.overview.canConnectService === true
            onPillClicked: root.library.connectService()

            LibraryPageEmptyMessage {
                visible: integrationsCard.isEmpty
                width: parent.width
                padding: 0
                gap: 12
                minimumHeight: 138
                messageWidth: 200
                title: qsTr("No services connected")
                message: qsTr("Connected services will appear here.")
            }
            Column {
                visible: !integrationsCard.isEmpty
                width: parent.width
                spacing: 12
                Repeater {
                    model: KeyedRowList { rows: integrationsCard.rows }
                    delegate: Item {
                        required property var row
                        width: parent.width
                        height: Math.max(nameText.implicitHeight, state.implicitHeight)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: row.name + ", " + state.text
                        Text {
                            id: nameText
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - state.implicitWidth - 8
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.fonts.caption
                            color: Theme.colors["color/text/primary-2"]
                        }
                        Text {
                            id: state
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.isConnected ? qsTr("Connected") : qsTr("Not Connected")
                            font: Theme.fonts.callout
                            color: row.isConnected ? Theme.colors["color/status/success-2"]
                                                         : Theme.colors["color/status/error"]
                        }
                    }
                }
            }
        }
    }
}
