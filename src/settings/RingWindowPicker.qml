import QtQuick
import Brenlux.Ui

// "Ring shows": which window ("5-hour" or "Weekly") a service's usage ring shows.
Item {
    id: root

    required property QtObject usage
    required property string service
    readonly property string selection: { usage.servicePage; return usage.ringWindow(service) }

    objectName: "ringWindowPicker"
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(label.implicitHeight, segments.implicitHeight)

    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Ring shows")
        font: Theme.fonts.body
        color: Theme.colors["color/text/primary-2"]
    }
    Row {
        id: segments
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTr("Ring shows")

        Repeater {
            model: root.usage.ringWindowOptions
            delegate: SettingsPillButton {
                required property var modelData
                objectName: "ringWindow-" + modelData.value
                text: modelData.title
                fill: root.selection === modelData.value ? Theme.colors["color/accent/blue-4"]
                                                        : Theme.colors["color/surface/raised-3"]
                checkable: false
                checked: root.selection === modelData.value
                Accessible.role: Accessible.PageTab
                onClicked: root.usage.setRingWindow(root.service, modelData.value)
            }
        }
    }
}
