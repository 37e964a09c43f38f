import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel

// One widget's row for the life of the view: placed at its top by an offset that follows the
// layout spring (every drawn value goes to the model), raised on a plate while lifted (dimmed
// with reduce motion), ringed while selected, and showing its section's card.
Item {
    id: row

    required property string modelData
    required property RightPanelViewData viewData
    // The section stack's frame in the window.
    property rect stackWindowFrame
    readonly property var info: viewData.rows[modelData] || ({})
    readonly property bool present: info.present === true
    readonly property string kind: present ? info.kind : ""
    readonly property real radius: present ? info.radius : 12
    readonly property bool raised: info.raised === true

    objectName: "row-" + modelData
    height: present ? info.height : 0
    y: present ? info.top : 0
    z: info.above === true ? 1 : 0
    visible: opacity > 0
    opacity: !present ? 0 : (info.lifted === true && viewData.reduceMotion ? 0.55 : 1)
    scale: raised ? 1.02 : 1

    Behavior on y {
        enabled: row.viewData.animates && !row.raised
        NumberAnimation { duration: row.viewData.springDuration; easing: row.viewData.springEasing }
    }
    Behavior on opacity {
        enabled: row.viewData.animates
        NumberAnimation { duration: row.viewData.springDuration; easing: row.viewData.springEasing }
    }
    Behavior on scale {
        enabled: row.viewData.animates && !row.raised
        NumberAnimation { duration: row.viewData.springDuration; easing: row.viewData.springEasing }
    }
    onYChanged: {
        if (present)
            viewData.reportPlacement(modelData, y)
    }
    onPresentChanged: {
        if (present)
            viewData.reportPlacement(modelData, y)
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: present ? info.title : ""
    // Moves for assistive technology, as the kit's reorder rows offer them.
    Accessible.onScrollUpAction: if (row.info.canMoveUp === true) row.viewData.moveSelected(row.modelData, -1)
    Accessible.onScrollDownAction: if (row.info.canMoveDown === true) row.viewData.moveSelected(row.modelData, 1)

    // The shadow of a raised widget, made only while it is raised.
    Loader {
        active: row.raised
        sourceComponent: Item {
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    x: -4 - (index + 1) * 2
                    y: -(index + 1) * 2 // the plate's top, 4 lower, spread by the shadow's softness
                    width: row.width + 8 + (index + 1) * 4
                    height: row.height + 8 + (index + 1) * 4
                    radius: row.radius + 4 + (index + 1) * 2
                    color: "black"
                    opacity: 0.15
                    Accessible.ignored: true
                }
            }
        }
    }
    // The plate and the selection ring are drawn only while they show (a hidden rounded
    // rectangle would still be prepared for drawing at every open).
    Item {
        objectName: "liftPlate"
        x: -4
        y: -4
        width: row.width + 8
        height: row.height + 8
        opacity: row.raised ? 1 : 0
        visible: opacity > 0
        Loader {
            anchors.fill: parent
            active: parent.visible
            sourceComponent: Rectangle {
                radius: row.radius
                color: Theme.colors["color/surface/base"]
            }
        }
    }

    // The press surface of the cards that place their controls themselves, behind the card.
    RightPanelPressTracker {
        objectName: "pressSurface"
        anchors.fill: parent
        visible: row.info.pressSurface === true
        enabled: visible
        model: row.viewData.model
        widget: row.modelData
    }

    Loader {
        id: card
        anchors.fill: parent
        sourceComponent: {
            switch (row.kind) {
            case "aiUsage": return ringsComponent
            case "activity": return heatmapComponent
            case "calendar": return eventsComponent
            case "music": return musicComponent
            case "setup": return setupComponent
            }
            return null
        }
    }

    // The press tracker over the other cards.
    RightPanelPressTracker {
        objectName: "pressTracker"
        anchors.fill: parent
        visible: row.info.tracker === true
        enabled: visible
        model: row.viewData.model
        widget: row.modelData
    }

    Item {
        objectName: "selectionRing"
        visible: row.info.selected === true
        x: -4
        y: -4
        width: row.width + 8
        height: row.height + 8
        Loader {
            anchors.fill: parent
            active: parent.visible
            sourceComponent: Rectangle {
                radius: row.radius
                color: "transparent"
                border.width: 1.5
                border.color: Theme.colors["color/border/subtle-6"]
            }
        }
    }

    Component {
        id: ringsComponent
        RightPanelRingRow {
            viewData: row.viewData
            rowWindowFrame: Qt.rect(row.stackWindowFrame.x, row.stackWindowFrame.y + row.y, row.width, row.height)
        }
    }
    Component {
        id: heatmapComponent
        ActivityHeatmap { viewData: row.viewData }
    }
    Component {
        id: eventsComponent
        Item {
            EventsCard {
                width: parent.width
                summary: row.viewData.calendar
            }
            // The invisible focus target that opens or closes the agenda.
            Item {
                id: calendarHost
                objectName: "calendarWidgetHost"
                anchors.fill: parent
                visible: row.viewData.calendarOpensOnClick
                // Hidden (the agenda cannot open), it is no button for a screen reader either.
                Accessible.ignored: !visible
                onActiveFocusChanged: row.viewData.calendarFocus(activeFocus)
                Keys.onReturnPressed: row.viewData.calendarAction()
                Keys.onSpacePressed: row.viewData.calendarAction()
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Calendar agenda")
                Accessible.description: row.viewData.calendarScreenOpen ? qsTr("Closes the agenda")
                                                                        : qsTr("Shows today's and tomorrow's events")
                Accessible.onPressAction: row.viewData.calendarAction()
                KeyboardOnlyFocus {
                    id: calendarFocus
                    target: calendarHost
                    enabled: calendarHost.visible
                }
                KitFocusRing {
                    objectName: "calendarFocusRing"
                    target: calendarHost
                    radius: 28
                    visible: calendarFocus.keyboardFocus
                }
            }
        }
    }
    Component {
        id: musicComponent
        // The playing card or the empty one, each made only while it shows or fades; the
        // playing card stays through every update of the track.
        Item {
            id: music
            readonly property bool playing: row.viewData.music.present === true
            Loader {
                width: parent.width
                opacity: music.playing ? 1 : 0
                visible: opacity > 0
                active: opacity > 0
                Behavior on opacity {
                    enabled: row.viewData.animates
                    NumberAnimation { duration: row.viewData.springDuration; easing: row.viewData.springEasing }
                }
                sourceComponent: MediaPlayerCard { viewData: row.viewData }
            }
            Loader {
                width: parent.width
                opacity: music.playing ? 0 : 1
                visible: opacity > 0
                active: opacity > 0
                Behavior on opacity {
                    enabled: row.viewData.animates
                    NumberAnimation { duration: row.viewData.springDuration; easing: row.viewData.springEasing }
                }
                sourceComponent: MediaPlayerEmptyCard {}
            }
        }
    }
    Component {
        id: setupComponent
        RightPanelSetupCard {
            setup: row.viewData.setups[row.modelData] || ({})
            onAction: row.viewData.performSetup(row.modelData)
        }
    }
}
