import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel

// The invisible focus target over the current activity day, on the cell the model lays out for
// the details window. Tab reaches it; Return or Space pins the day's details (or closes them);
// the accessibility increase and decrease actions step the day.
Item {
    id: root

    required property RightPanelViewData viewData
    property var host: ({})
    readonly property bool shown: host.shown === true
    readonly property bool pinned: host.pinned === true

    objectName: "activityDayHost"
    visible: shown
    x: shown ? host.x : 0
    y: shown ? host.y : 0
    width: shown ? host.width : 0
    height: shown ? host.height : 0
    onActiveFocusChanged: viewData.dayFocus(activeFocus)

    Keys.onReturnPressed: viewData.dayAction()
    Keys.onEnterPressed: viewData.dayAction()
    Keys.onSpacePressed: viewData.dayAction()

    Accessible.role: Accessible.Button
    Accessible.name: host.label || ""
    Accessible.focusable: true
    Accessible.description: {
        let hint = root.pinned ? qsTr("Closes the day's details") : qsTr("Pins the day's details open")
        if (root.host.steps === true)
            hint += ", " + qsTr("Swipe up or down for another day")
        return hint
    }
    Accessible.onPressAction: viewData.dayAction()
    Accessible.onIncreaseAction: viewData.stepDay(1)
    Accessible.onDecreaseAction: viewData.stepDay(-1)

    KeyboardOnlyFocus {
        id: keyboardFocus
        target: root
        enabled: root.shown
    }
    KitFocusRing {
        objectName: "dayFocusRing"
        target: root
        radius: 3
        visible: keyboardFocus.keyboardFocus
    }
}
