import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.LibraryMenus
import Brenlux.Workspaces

// The top of a workspace's screen: the way back, the workspace's name (at the app level a
// breadcrumb to it and the app's name), its item count, and the options button.
ColumnLayout {
    id: root

    required property WorkspaceViewData viewData
    readonly property bool atAppLevel: viewData.app.name !== undefined

    spacing: 12

    WorkspaceBackButton {
        objectName: "workspaceBack"
        accessibilityLabel: root.atAppLevel ? qsTr("Back to %1").arg(root.viewData.workspace.name)
                                            : qsTr("Back to Workspaces")
        onClicked: root.viewData.back()
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.rightMargin: 8
        spacing: 8

        // The names give way when the line is too long.
        Row {
            id: titleLine
            Layout.fillWidth: true
            spacing: 4
            readonly property real room: Math.max(0, width - 8 - countLabel.implicitWidth)

            Text {
                objectName: "workspaceTitle"
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.atAppLevel
                width: Math.min(implicitWidth, titleLine.room)
                text: root.viewData.workspace.name || ""
                textFormat: Text.PlainText
                font: Theme.fonts.title3
                color: Theme.colors["color/text/primary-2"]
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.atAppLevel
                spacing: 8
                readonly property real names: Math.max(0, titleLine.room - 5.518 - 16)

                PanelButtonBase {
                    id: crumb
                    objectName: "workspaceCrumb"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(crumbText.implicitWidth, parent.names / 2)
                    implicitHeight: crumbText.implicitHeight
                    text: root.viewData.workspace.name || ""
                    accessibilityLabel: qsTr("Back to %1").arg(root.viewData.workspace.name)
                    onClicked: root.viewData.back()
                    contentItem: Text {
                        id: crumbText
                        text: crumb.text
                        textFormat: Text.PlainText
                        font: Theme.fonts.title3
                        color: Theme.colors["color/text/secondary-7"]
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5.518
                    height: 9.518
                    name: "icon/chevron-right"
                    tint: Theme.colors["color/icon/secondary-8"]
                }
                Text {
                    objectName: "appTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.names - crumb.width)
                    text: root.viewData.app.name || ""
                    textFormat: Text.PlainText
                    font: Theme.fonts.title3
                    color: Theme.colors["color/text/primary-2"]
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 4
                height: 4
                radius: 2
                color: Theme.colors["color/surface/muted-2"]
            }
            Text {
                id: countLabel
                objectName: "workspaceCount"
                anchors.verticalCenter: parent.verticalCenter
                text: root.viewData.workspace.countText || ""
                font: Theme.fonts.callout
                color: Theme.colors["color/text/secondary-7"]
                maximumLineCount: 1
            }
        }

        PanelButtonBase {
            id: options
            objectName: "workspaceOptions"
            implicitWidth: 16
            implicitHeight: 16
            helpText: qsTr("More options")
            accessibilityLabel: qsTr("More options for %1").arg(root.viewData.workspace.name)
            onClicked: root.viewData.showOptions(anchor)
            MenuAnchor {
                id: anchor
                objectName: "workspaceOptionsAnchor"
                anchors.fill: parent
            }
            contentItem: KitIcon {
                width: 16
                height: 16
                name: "icon/three-dots"
                tint: Theme.colors["color/icon/primary-2"]
            }
        }
    }
}
