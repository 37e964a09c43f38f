import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The error card of a panel toast, at the top of the toast window: 84 high, or 100 (the
// window's height) when its message takes two lines.
CompanionCard {
    id: root

    property string message
    property string destination

    signal activate()

    width: 266
    height: alert.implicitHeight
    radius: 24

    PanelErrorAlertCard {
        id: alert
        anchors.fill: parent
        message: root.message
        destination: root.destination
        onActivate: root.activate()
    }
}
