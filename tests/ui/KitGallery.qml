import QtQuick
import Brenlux.Ui

// Every token and control of the kit on one page, in the current appearance. The gallery
// test renders it in both appearances to PNG files for people to look at.
Rectangle {
    id: root

    width: 1180
    height: column.implicitHeight + 48
    color: Theme.colors["Window Background"]

    Column {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 20

        Text {
            text: "Brenlux interface kit \u2014 " + Theme.appearance
            font: Theme.fonts.title2Bold
            color: Theme.colors["Labels/Primary"]
        }

        // Colour tokens
        Flow {
            width: parent.width
            spacing: 6
            Repeater {
                model: Theme.colorNames
                delegate: Rectangle {
                    required property string modelData
                    width: 140
                    height: 44
                    radius: 6
                    color: Theme.colors["color/surface/base"]
                    border.width: 1
                    border.color: Theme.colors["color/border/subtle-6"]
                    Rectangle {
                        x: 6
                        y: 6
                        width: 32
                        height: 32
                        radius: 5
                        color: Theme.colors[modelData]
                        border.width: 1
                        border.color: Theme.colors["color/border/subtle-4"]
                    }
                    Text {
                        x: 44
                        y: 4
                        width: 92
                        height: 36
                        text: modelData.replace("color/", "").replace(" (Use Plus Lighter | Darker)", "")
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary"]
                        wrapMode: Text.WrapAnywhere
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }

        // Icons and symbol images
        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: Theme.iconNames.concat(Theme.symbolNames.map(function (n) { return "symbol:" + n }))
                delegate: Column {
                    required property string modelData
                    width: 70
                    spacing: 4
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40
                        height: 40
                        radius: 10
                        color: Theme.colors["color/surface/control"]
                        border.width: 1
                        border.color: Theme.colors["color/border/control"]
                        KitIcon {
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            name: modelData
                            tint: Theme.colors["color/icon/primary-2"]
                        }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.replace("icon/", "").replace("symbol:", "")
                        font: Theme.fonts.caption
                        color: Theme.colors["color/text/secondary"]
                        elide: Text.ElideRight
                    }
                }
            }
        }

        // Text styles
        Flow {
            width: parent.width
            spacing: 16
            Repeater {
                model: Theme.textStyleNames
                delegate: Text {
                    required property string modelData
                    text: modelData
                    font: Theme.fonts[modelData]
                    color: Theme.colors["color/text/primary"]
                }
            }
        }

        // Panel controls
        Rectangle {
            width: parent.width
            height: panelRow.implicitHeight + 32
            radius: 24
            color: Theme.colors["color/surface/base-3"]

            Flow {
                id: panelRow
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 14

                PanelIconButton { iconName: "icon/settings"; accessibilityLabel: "Settings" }
                PanelIconButton { iconName: "icon/plus"; iconRotation: 45; accessibilityLabel: "Close" }
                PanelIconButton { iconName: "icon/plus"; enabled: false; accessibilityLabel: "Add" }
                PanelSecondaryButton { text: "Use Current Setup" }
                PanelOutlinedButton { text: "Library" }
                PanelPrimaryButton { text: "Open Workspace" }
                PanelPrimaryButton { text: "Disabled"; enabled: false }
                FilterChip { title: "All"; isSelected: true }
                FilterChip { title: "Recents" }
                FilterChip { title: "Pinned" }
                SettingsPillButton { text: "Reset Order" }
                SettingsPillButton { text: "Disabled"; enabled: false }
                KitSegmentedPicker {
                    label: "Ring shows"
                    options: [{ value: "session", title: "5-hour" }, { value: "weekly", title: "Weekly" }]
                    selection: "weekly"
                }
                Repeater {
                    model: [[false, true], [true, true], [true, false]]
                    Item {
                        required property var modelData
                        width: 14
                        height: 32
                        KitCheckBox {
                            anchors.centerIn: parent
                            label: "Check box"
                            isChecked: parent.modelData[0]
                            enabled: parent.modelData[1]
                        }
                    }
                }
            }
        }

        Row {
            spacing: 20
            KitAlert {
                width: 340
                message: "Remove \u201CTerminal\u201D from this workspace?"
                informativeText: "This removes the item from your workspace draft."
                firstButton: "Remove"
                firstIsDestructive: true
                secondButton: "Cancel"
                suppressionTitle: "Don\u2019t ask again"
            }
            KitAlert {
                width: 340
                message: "Rename Workspace"
                hasField: true
                fieldText: "Research"
                firstButton: "Rename"
                secondButton: "Cancel"
            }
        }

        Row {
            spacing: 20
            NotificationToast {
                width: 300
                message: "Removed \u201CTerminal\u201D from Pinned"
                actionTitle: "Undo"
                progress: 0.6
            }
            NotificationToast {
                width: 300
                message: "A notice that is far too long to fit on its single line"
                actionTitle: "Undo"
                track: "light"
                progress: 0.25
            }
            PanelErrorAlertCard {
                message: "Calendar access is off"
                destination: "calendar"
            }
            PanelErrorAlertCard {
                message: "Could not read the usage file"
            }
        }

        // Panel search, footer and first-click controls
        Rectangle {
            width: parent.width
            height: panelTools.implicitHeight + 32
            radius: 24
            color: Theme.colors["color/surface/base"]

            Column {
                id: panelTools
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 14

                Row {
                    spacing: 16
                    PanelSearchField { width: 280; placeholder: "Search apps and tabs" }
                    PanelSearchField { width: 280; placeholder: "Search"; query: "term" }
                    FirstClickButton {
                        accessibilityLabel: "Play"
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle {
                            width: 34
                            height: 34
                            radius: 17
                            color: Theme.colors["color/surface/raised-3"]
                            KitIcon {
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                name: "icon/current-arrow"
                                tint: Theme.colors["color/icon/primary-2"]
                            }
                        }
                    }
                }
                PanelFooter { width: 420; addLabel: "New Workspace" }
                PanelFooter { width: 420; addLabel: "New Workspace"; isAddOpen: true }
                PanelFooter { width: 420; addLabel: "New Workspace"; showsOpenWorkspace: true; isAddAvailable: false }
            }
        }

        // Settings controls
        Row {
            spacing: 20

            Rectangle {
                width: 560
                height: settingsColumn.implicitHeight + 40
                radius: 16
                color: Theme.colors["Window Background"]
                border.width: 1
                border.color: Theme.colors["color/border/subtle-3"]

                Column {
                    id: settingsColumn
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 16

                    WindowToolbar {
                        width: parent.width
                        title: "Settings"
                        SettingsPillButton { text: "Reset Order" }
                    }
                    SettingsSection {
                        title: "General"
                        description: "How the panels open and close."
                        PreferenceRow {
                            title: "Launch at login"
                            description: "Start Brenlux when you log in."
                            PreferenceToggle { label: "Launch at login"; isOn: true; tint: Theme.colors["color/accent/blue-4"] }
                        }
                        PreferenceRow {
                            title: "Close delay"
                            DelayField { label: "Close delay"; milliseconds: 350 }
                        }
                        PreferenceRow {
                            title: "Day and time"
                            Row {
                                spacing: 6
                                KitDayField { label: "Day"; day: new Date(2026, 2, 11) }
                                KitTimeField { label: "Starts"; minutes: 11 * 60 }
                                KitTimeField { label: "Ends"; minutes: 12 * 60 + 30; enabled: false }
                            }
                        }
                        PreferenceRow {
                            title: "Panel opacity"
                            SettingsSlider { label: "Panel opacity"; value: 0.6; minimumLabel: "Low"; maximumLabel: "High" }
                        }
                        PreferenceRow {
                            title: "Open left panel"
                            ShortcutKeys { label: "Open left panel"; keys: "Ctrl+Alt+Space"; canRestore: true; canClear: true }
                        }
                        PreferenceRow {
                            title: "Open right panel"
                            ShortcutKeys { label: "Open right panel"; isRecording: true }
                        }
                        PreferenceRow {
                            titleItem: Component { ServiceStatusHeader { name: "Claude"; status: "connected" } }
                            description: "Reads the usage of your plan."
                            Row {
                                spacing: 8
                                ComingSoonBadge { anchors.verticalCenter: parent.verticalCenter }
                                SettingsActionButton { text: "Reset"; anchors.verticalCenter: parent.verticalCenter }
                                FilledCapsuleButton { text: "Connect"; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                    }
                    Row {
                        spacing: 24
                        ServiceStatusHeader { name: "Codex"; status: "installed" }
                        ServiceStatusHeader { name: "Gemini"; status: "notConnected" }
                        ActivityIntensityLegend {}
                    }
                    SettingsEmptyState {
                        width: parent.width
                        title: "No calendars"
                        message: "Connect a calendar folder to see your events here."
                    }
                }
            }

            Column {
                spacing: 16

                Rectangle {
                    width: 220
                    height: sidebar.implicitHeight + 24
                    radius: 12
                    color: Theme.colors["Miscellaneous/Tooltips/Sidebar - BG - Active"]
                    Column {
                        id: sidebar
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 4
                        SettingsSidebarItem { width: parent.width; page: "general"; isSelected: true }
                        SettingsSidebarItem { width: parent.width; page: "shortcuts" }
                        SettingsSidebarItem { width: parent.width; page: "appearance" }
                        SettingsSidebarItem { width: parent.width; page: "widgets" }
                        SettingsSidebarItem { width: parent.width; page: "aiUsage" }
                        SettingsSidebarItem { width: parent.width; page: "activity" }
                        SettingsSidebarItem { width: parent.width; page: "calendar" }
                        SettingsSidebarItem { width: parent.width; page: "appsAndPermissions" }
                        SettingsSidebarItem { width: parent.width; page: "about" }
                    }
                }

                Rectangle {
                    width: 400
                    height: reorder.height + 40
                    radius: 16
                    color: Theme.colors["color/surface/base"]
                    ReorderList {
                        id: reorder
                        x: 20
                        y: 20
                        width: parent.width - 40
                        items: ["AI Usage", "Activity", "Calendar", "Music"]
                        rowHeight: 24
                        spacing: 14
                        handle: Component { ReorderBarsHandle { height: 24 } }
                        row: Component { TitledReorderRow { property var item; name: item } }
                    }
                }
            }
        }

        Rectangle {
            width: 320
            height: 150
            radius: 24
            color: Theme.colors["color/surface/base"]
            PanelEmptyState {
                anchors.fill: parent
                title: "No pinned items"
                message: "Pin apps and tabs to keep them one click away."
            }
        }
    }
}
