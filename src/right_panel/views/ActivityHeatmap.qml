import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel

// The activity widget: month blocks of week columns, one small cell per day coloured by its
// level, weekday letters down the left (the grid slides 20 points right for them) and month
// labels underneath. Each month's cells are one painted item, repainted in place. The grid takes no
// input; the day host laid over the current day is the only thing to focus or press.
Item {
    id: root

    required property RightPanelViewData viewData
    readonly property var heatmap: viewData.heatmap
    readonly property var months: heatmap.months || []
    readonly property bool weekdayLabels: heatmap.showsWeekdayLabels === true
    readonly property bool monthLabels: heatmap.showsMonthLabels === true
    // The fill of each level, the legend's scale.
    readonly property var levelColors: Kit.activityIntensityTokens.map(token => Theme.colors[token])
    readonly property var metrics: {
        void (heatmap) // again when the months change
        return viewData.gridMetrics(Math.max(0, width - inset))
    }

    property real inset: weekdayLabels ? 20 : 0
    Behavior on inset {
        enabled: root.viewData.animates
        NumberAnimation { duration: root.viewData.springDuration; easing: root.viewData.springEasing }
    }
    onInsetChanged: viewData.reportGridInset(inset)
    Component.onCompleted: viewData.reportGridInset(inset)

    objectName: "activityHeatmap"
    height: monthLabels ? 108 : 87
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Activity")

    Column {
        objectName: "weekdayLabels"
        width: 10
        height: 108
        opacity: root.weekdayLabels ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            enabled: root.viewData.animates
            NumberAnimation { duration: root.viewData.springDuration; easing: root.viewData.springEasing }
        }
        Accessible.ignored: true
        topPadding: 12
        spacing: (108 - 12 - 33 - 3 * 13) / 2

        Repeater {
            model: ["M", "W", "F"]
            Text {
                required property string modelData
                width: 10
                height: 13
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                font: Theme.fonts.caption
                color: Theme.colors["color/text/secondary"]
            }
        }
    }

    Item {
        id: grid
        objectName: "activityGrid"
        x: root.inset
        width: Math.max(0, root.width - root.inset)
        height: root.height
        Accessible.ignored: true

        Repeater {
            model: root.months.length
            delegate: Item {
                id: monthBlock
                required property int index
                readonly property var month: root.months[index] || ({})
                readonly property var weeks: month.weeks || []
                objectName: "month-" + index
                x: (root.metrics.offsets || [])[index] || 0
                width: (root.metrics.widths || [])[index] || 0
                height: grid.height

                ActivityMonthCells {
                    objectName: "monthCells"
                    width: parent.width
                    height: 87
                    weeks: monthBlock.weeks
                    cellWidth: root.metrics.cellWidth || 0
                    levelColors: root.levelColors
                }

                Text {
                    objectName: "monthLabel"
                    y: 87 + 8
                    height: 13
                    verticalAlignment: Text.AlignVCenter
                    text: monthBlock.month.label || ""
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors["color/text/secondary"]
                    opacity: root.monthLabels ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity {
                        enabled: root.viewData.animates
                        NumberAnimation { duration: root.viewData.springDuration; easing: root.viewData.springEasing }
                    }
                }
            }
        }
    }

    // The pointer over the grid picks the day under it; resting on the day shows its details.
    MouseArea {
        objectName: "activityPointer"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        onPositionChanged: mouse => {
            const point = mapToItem(null, mouse.x, mouse.y)
            root.viewData.activityPointer(point.x, point.y, true)
        }
        // The grid appearing under a still pointer (the panel opening) is an entry without a move.
        onEntered: {
            const point = mapToItem(null, mouseX, mouseY)
            root.viewData.activityPointer(point.x, point.y, true)
        }
        onExited: root.viewData.activityPointer(0, 0, false)
    }

    RightPanelActivityDayHost {
        viewData: root.viewData
        host: root.viewData.dayHost
    }
}
