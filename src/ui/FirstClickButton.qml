import QtQuick
import Brenlux.Ui

// A button made of any label, acting on the first click: the label is drawn at half opacity
// while pressed. For assistive technology it is one button named `accessibilityLabel`.
Item {
    id: root

    property string accessibilityLabel
    default property alias label: holder.data
    readonly property bool widgetControl: true

    signal activated()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Accessible.role: Accessible.Button
    Accessible.name: accessibilityLabel
    Accessible.onPressAction: root.activated()

    Item {
        id: holder
        anchors.fill: parent
        opacity: target.isPressed ? 0.5 : 1
    }
    FirstClickTarget {
        id: target
        objectName: "firstClickTarget"
        anchors.fill: parent
        onActivated: root.activated()
    }
}
