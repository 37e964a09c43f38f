import QtQuick
import Brenlux.Ui

// The grip of a reorderable row: three short bars. Its hit area reaches 4 points beyond it.
Item {
    id: root

    implicitWidth: 13
    implicitHeight: 20
    Accessible.ignored: true

    Column {
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: 3
            delegate: Rectangle {
                width: 13
                height: 2
                color: Theme.colors["color/surface/light"]
            }
        }
    }
}
