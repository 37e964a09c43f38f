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
    KitSegmentedPicker {
        id: segments
        objectName: "ringWindowSegments"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        label: qsTr("Ring shows")
        options: root.usage.ringWindowOptions
        selection: root.selection
        onPicked: function (value) { root.usage.setRingWindow(root.service, value) }
    }
}
