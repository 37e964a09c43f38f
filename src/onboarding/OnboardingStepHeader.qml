import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// A step's header: Back (while the model can go back) and the title, which wraps.
RowLayout {
    id: root

    required property QtObject model
    property int session: -1
    property string title

    spacing: 10
    Layout.fillWidth: true
    Layout.minimumHeight: 20

    StaticRowButton {
        id: back
        objectName: "onboardingBack"
        visible: root.model.canGoBack
        Layout.alignment: Qt.AlignTop
        implicitWidth: 16
        implicitHeight: 20
        Accessible.name: qsTr("Back")
        onClicked: root.model.goBack(root.session)
        contentItem: Item {
            KitIcon {
                anchors.centerIn: parent
                width: 5.518
                height: 9.518
                rotation: 180
                name: "icon/chevron-right"
                tint: Theme.colors["color/icon/primary-2"]
            }
        }
        KitFocusRing {
            objectName: "focusRing"
            target: back
            radius: 4
        }
    }
    Text {
        objectName: "onboardingTitle"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.title3Semibold
        color: Theme.colors["color/text/primary-2"]
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
