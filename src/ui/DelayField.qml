import QtQuick
import Brenlux.Ui

// A delay in milliseconds: 0 to 2000 in steps of 50.
StepperField {
    property alias milliseconds: delay.value
    id: delay
    from: 0
    to: 2000
    step: 50
    unit: qsTr("ms")
    minimumDigits: 1
}
