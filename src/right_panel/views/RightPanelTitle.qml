import QtQuick
import Brenlux.Ui

// The "Overview" heading: 20 tall, padded 4 on every side.
Item {
    implicitHeight: 28
    Accessible.role: Accessible.Heading
    Accessible.name: label.text

    Text {
        id: label
        x: 4
        y: 4
        width: parent.width - 8
        height: 20
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Overview")
        font: Theme.fonts.title3
        color: Theme.colors["color/text/primary-2"]
        Accessible.ignored: true
    }
}
