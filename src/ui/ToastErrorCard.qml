import QtQuick
import Brenlux.Panels
import Brenlux.Ui

// The error card of a panel toast, filling the 266 x 84 toast window.
CompanionCard {
    id: root

    property string message
    property string destination

    signal activate()

    width: 266
    height: 84
    radius: 24

    PanelErrorAlertCard {
        anchors.fill: parent
        message: root.message
        destination: root.destination
        onActivate: root.activate()
    }
}
