import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// A segmented picker: one rounded track holding every option side by side, the chosen one on a
// raised plate. It never writes `selection`: a click on another segment, or the Left and Right
// keys while it has the focus, report the option's value as `picked(value)`; the owner stores
// it and hands the new selection back. `options` are objects with "value" and "title".
T.Control {
    id: root

    property var options: []
    property var selection
    // The label assistive technology reads; the picker draws none.
    property string label

    signal picked(var value)

    readonly property int selectedIndex: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === selection)
                return i
        }
        return -1
    }

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.PageTabList
    Accessible.name: label

    function pickAt(index) {
        if (index < 0 || index >= options.length || index === selectedIndex)
            return
        picked(options[index].value)
    }

    Keys.onLeftPressed: pickAt(Math.max(0, selectedIndex - 1))
    Keys.onRightPressed: pickAt(Math.min(options.length - 1, selectedIndex + 1))

    Rectangle {
        objectName: "segmentTrack"
        anchors.fill: parent
        radius: 7
        color: Theme.colors["color/surface/base-3"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
    Rectangle {
        objectName: "segmentPlate"
        visible: root.selectedIndex >= 0
        // Reading the count ties this to the segments' creation.
        readonly property Item chosen: repeater.count > 0 && root.selectedIndex >= 0 ? repeater.itemAt(root.selectedIndex)
                                                                                      : null
        x: 2 + (chosen ? chosen.x : 0)
        y: 2
        width: chosen ? chosen.width : 0
        height: segments.height
        radius: 5
        color: Theme.colors["color/surface/raised-7"]
        border.width: 1
        border.color: Theme.colors["color/border/subtle-6"]
    }
    Row {
        id: segments
        x: 2
        y: 2
        Repeater {
            id: repeater
            model: root.options
            delegate: T.AbstractButton {
                id: segment
                required property var modelData
                required property int index
                readonly property bool isSelected: index === root.selectedIndex
                objectName: "segment-" + modelData.value
                text: modelData.title
                leftPadding: 10
                rightPadding: 10
                topPadding: 3
                bottomPadding: 3
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.NoFocus
                checkable: false
                checked: isSelected
                opacity: Kit.pressedOpacity(pressed)
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                Accessible.selected: isSelected
                onClicked: root.pickAt(index)
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: segment.isSelected ? Theme.colors["color/text/primary-2"] : Theme.colors["color/text/secondary"]
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
    KitFocusRing {
        target: root
        radius: 10
    }
}
