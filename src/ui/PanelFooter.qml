import QtQuick
import Brenlux.Ui

// The bar at the bottom of both side panels: settings at the leading end; the library button
// (or "Open Workspace" and library) and the add button at the trailing end. While the add
// menu is open the settings and lone library buttons are blurred and take no clicks.
Item {
    id: root

    property bool isAddAvailable: true
    property bool showsOpenWorkspace: false
    property bool hasOpenWorkspace: false
    property string addLabel
    property bool isAddOpen: false

    signal settings()
    signal library()
    signal add()
    signal openWorkspace()

    implicitWidth: 300
    implicitHeight: 34

    BehindPopover {
        active: root.isAddOpen
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: settingsButton.width
        height: settingsButton.height

        PanelIconButton {
            id: settingsButton
            objectName: "footerSettings"
            iconName: "icon/settings"
            accessibilityLabel: qsTr("Settings")
            onClicked: root.settings()
        }
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        // Only the layout that shows is made, so that a screen reader is never given the
        // buttons of the other one.
        Loader {
            active: !root.showsOpenWorkspace
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: BehindPopover {
                active: root.isAddOpen
                width: libraryButton.width
                height: libraryButton.height

                PanelOutlinedButton {
                    id: libraryButton
                    objectName: "footerLibrary"
                    text: qsTr("Library")
                    font: Theme.fonts.caption
                    onClicked: root.library()
                }
            }
        }

        Loader {
            active: root.showsOpenWorkspace
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: Row {
                spacing: 12

                PanelPrimaryButton {
                    objectName: "footerOpenWorkspace"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Open Workspace")
                    lineHeight: 14
                    font: Theme.fonts.subheadline
                    enabled: root.hasOpenWorkspace
                    helpText: root.hasOpenWorkspace ? "" : qsTr("Not available yet")
                    accessibilityLabel: root.hasOpenWorkspace ? "" : qsTr("Open Workspace (not available yet)")
                    onClicked: root.openWorkspace()
                }
                PanelOutlinedButton {
                    objectName: "footerPairLibrary"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Library")
                    font: Theme.fonts.subheadline
                    onClicked: root.library()
                }
            }
        }

        Item {
            width: addButton.width
            height: addButton.height
            anchors.verticalCenter: parent.verticalCenter

            PanelClickExclusion {
                anchors.fill: parent
            }
            PanelIconButton {
                id: addButton
                objectName: "footerAdd"
                iconName: "icon/plus"
                iconRotation: root.isAddOpen ? 45 : 0
                enabled: root.isAddAvailable
                helpText: Kit.footerAddHelp(root.isAddAvailable, root.isAddOpen, root.addLabel)
                accessibilityLabel: Kit.footerAddAccessibilityLabel(root.isAddAvailable, root.isAddOpen, root.addLabel)
                onClicked: root.add()
            }
        }
    }
}
