import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.LeftPanel

// One workspace card: its name, item count and "Active" badge over the first six app icons,
// with the chevron on the right. A card whose workspace has details is a button and is
// highlighted while hovered or focused; one without details only shows.
Item {
    id: root

    // { id, name, countText, icons, moreText, hasDetails, label, value, hint }
    property var workspace: ({})
    property bool isSelected: false
    // The card is the left panel's keyboard selection: it draws the selection plate.
    property bool isKeyboardSelected: false
    property bool isActive: false
    property bool isFocused: activeFocus
    property bool isHovered: false
    readonly property bool hasDetails: workspace.hasDetails === true
    readonly property bool highlighted: hasDetails && (isFocused || isHovered)
    readonly property string accessibleValue: workspace.value || ""

    signal open()

    implicitHeight: content.implicitHeight + 24
    activeFocusOnTab: hasDetails
    Accessible.role: hasDetails ? Accessible.Button : Accessible.StaticText
    Accessible.name: workspace.label || ""
    Accessible.description: workspace.hint || ""
    Accessible.selectable: hasDetails
    Accessible.selected: hasDetails && isSelected
    Accessible.focusable: hasDetails
    Accessible.onPressAction: if (root.hasDetails) root.open()

    KeyboardSelectionPlate {
        objectName: "workspaceSelectionPlate"
        visible: root.isKeyboardSelected
    }
    PanelHoverTracker {
        anchors.fill: parent
        onHoverChanged: inside => root.isHovered = inside
    }
    Rectangle {
        objectName: "workspaceCardBackground"
        anchors.fill: parent
        radius: 16
        color: root.highlighted ? Theme.colors["color/surface/control"] : "transparent"
        border.width: 1
        border.color: root.highlighted ? Theme.colors["color/border/subtle-2"] : "transparent"
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.hasDetails
        onClicked: root.open()
    }

    RowLayout {
        id: content
        objectName: "workspaceCardContent"
        x: 12
        y: 12
        width: root.width - 24
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            // The name gives way when the line is too long.
            Row {
                id: titleLine
                Layout.fillWidth: true
                spacing: 4
                readonly property real others: 4 + countText.implicitWidth + 8
                    + (activeLabel.visible ? activeLabel.implicitWidth + 4 : 0)

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(0, titleLine.width - titleLine.others))
                    text: root.workspace.name || ""
                    textFormat: Text.PlainText
                    font: Theme.fonts.title3
                    color: Theme.colors["color/text/primary-2"]
                    elide: Text.ElideRight
                    maximumLineCount: 1

                    Rectangle {
                        objectName: "lastViewedDot"
                        x: -10 - width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.colors["color/accent/blue-5"]
                        opacity: root.isSelected && root.hasDetails ? 1 : 0
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 4
                    height: 4
                    radius: 2
                    color: root.highlighted ? Theme.colors["color/surface/muted-2"] : Theme.colors["color/text/secondary-3"]
                }
                Text {
                    id: countText
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.workspace.countText || ""
                    font: Theme.fonts.callout
                    color: root.highlighted ? Theme.colors["color/text/secondary-7"] : Theme.colors["color/text/secondary-3"]
                    maximumLineCount: 1
                }
                ActiveWorkspaceLabel {
                    id: activeLabel
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "activeLabel"
                    visible: root.isActive
                    font: Theme.fonts.callout
                    dotColor: root.highlighted ? Theme.colors["color/surface/muted-2"] : Theme.colors["color/text/secondary-3"]
                }
            }

            Row {
                objectName: "workspaceCardIcons"
                spacing: 8
                visible: iconRepeater.count > 0

                Repeater {
                    id: iconRepeater
                    model: root.workspace.icons || []
                    AppListIconView {
                        required property var modelData
                        name: modelData.name
                        source: modelData.iconSource
                        size: 24
                    }
                }
                Text {
                    objectName: "moreIcons"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text.length > 0
                    text: root.workspace.moreText || ""
                    font: Theme.fonts.subheadline
                    color: root.highlighted ? Theme.colors["color/text/secondary-7"] : Theme.colors["color/text/secondary-3"]
                }
            }
        }

        KitIcon {
            objectName: "workspaceCardChevron"
            Layout.leftMargin: 7
            Layout.rightMargin: 7
            Layout.alignment: Qt.AlignVCenter
            width: 5.518
            height: 9.518
            Layout.preferredWidth: 5.518
            Layout.preferredHeight: 9.518
            name: "icon/chevron-right"
            tint: Theme.colors["color/surface/muted-2"]
            opacity: root.highlighted ? 1 : 0
        }
    }
}
