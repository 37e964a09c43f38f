import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The Clear Recents dialog: the four ranges as radio buttons (the one on is always the model's
// selection), "Cancel" and "Clear". Escape anywhere in the window closes it and goes no
// further; a click anywhere else in the window closes it and still reaches what it was aimed at.
Rectangle {
    id: root

    required property QtObject library
    // The selected range's radio button takes the keyboard focus once the dialog is up.
    property bool focusesSelectionOnOpen: false

    signal cancelled()
    signal confirmed()

    objectName: "clearRecentsPanel"
    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 20
    width: implicitWidth
    height: implicitHeight
    radius: 12
    color: Theme.colors["color/surface/base-4"]
    border.width: 1
    border.color: Theme.colors["color/border/subtle-2"]
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Clear Recents")

    WindowEventMonitor {
        anchors.fill: parent
        watchesOutsideClicks: true
        onEscapePressed: root.cancelled()
        onOutsideClick: root.cancelled()
    }
    // A press inside the panel that no control takes goes nowhere else, and the rows under it
    // are not hovered through it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }
    HoverHandler {
        blocking: true
    }

    Column {
        id: content
        x: 10
        y: 10
        spacing: 12

        Text {
            text: qsTr("Clear Recents")
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/secondary"]
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            spacing: 12
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Range to clear")

            Repeater {
                model: root.library.clearRanges
                delegate: Row {
                    id: rangeRow
                    required property var modelData
                    readonly property bool isSelected: root.library.clearSelection === modelData.range
                    spacing: 8

                    T.RadioButton {
                        id: radio
                        objectName: "clearRange-" + rangeRow.modelData.range
                        width: 16
                        height: 16
                        autoExclusive: false
                        checked: rangeRow.isSelected
                        focusPolicy: Qt.TabFocus
                        Accessible.name: rangeRow.modelData.title
                        onClicked: {
                            root.library.selectClearRange(rangeRow.modelData.range)
                            // The button shows the model's selection, whatever the click did.
                            checked = Qt.binding(() => rangeRow.isSelected)
                        }
                        Component.onCompleted: {
                            if (rangeRow.isSelected && root.focusesSelectionOnOpen)
                                Qt.callLater(() => radio.forceActiveFocus(Qt.TabFocusReason))
                        }
                        indicator: Rectangle {
                            width: 16
                            height: 16
                            radius: 8
                            color: radio.checked ? Theme.colors["color/accent/blue-3"] : Theme.colors["color/surface/raised-3"]
                            border.width: 1
                            border.color: radio.checked ? Theme.colors["color/accent/blue-2"] : Theme.colors["color/border/subtle-6"]
                            Rectangle {
                                anchors.centerIn: parent
                                visible: radio.checked
                                width: 6
                                height: 6
                                radius: 3
                                color: "white"
                            }
                        }
                        KitFocusRing {
                            target: radio
                            radius: 11
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: rangeRow.modelData.title
                        font: Theme.fonts.subheadline
                        color: Theme.colors["color/text/primary-2"]
                        Accessible.ignored: true
                        TapHandler {
                            onTapped: root.library.selectClearRange(rangeRow.modelData.range)
                        }
                    }
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            SettingsPillButton {
                objectName: "clearCancel"
                text: qsTr("Cancel")
                onClicked: root.cancelled()
            }
            FilledCapsuleButton {
                objectName: "clearConfirm"
                text: qsTr("Clear")
                enabled: root.library.canClear
                Accessible.name: qsTr("Clear %1 from Recents").arg(selectedTitle())
                onClicked: root.confirmed()
            }
        }
    }

    function selectedTitle() {
        const ranges = root.library.clearRanges
        for (let i = 0; i < ranges.length; ++i) {
            if (ranges[i].range === root.library.clearSelection)
                return ranges[i].title
        }
        return ""
    }
}
