import QtQuick
import QtQuick.Templates as T
import Brenlux.Ui

// The way back from a sub-page: the parent page's name as a button, a chevron and the
// sub-page's title. With `titleHint` set the title is a way back too, drawn like the parent's.
Row {
    id: root

    property string parentTitle
    property string title
    property string titleHint
    signal back()
    signal titleBack()

    spacing: 8

    T.AbstractButton {
        id: backButton
        objectName: "breadcrumbBack"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: backText.implicitWidth
        implicitHeight: backText.implicitHeight
        focusPolicy: Qt.TabFocus
        opacity: Kit.pressedOpacity(pressed)
        Accessible.role: Accessible.Button
        Accessible.name: root.parentTitle
        Accessible.description: qsTr("Returns to %1").arg(root.parentTitle)
        onClicked: root.back()
        contentItem: Text {
            id: backText
            text: root.parentTitle
            textFormat: Text.PlainText
            font: Theme.fonts.title3
            color: Theme.colors["color/text/secondary-7"]
        }
        KitFocusRing {
            target: backButton
            radius: 5
        }
    }
    KitIcon {
        objectName: "breadcrumbChevron"
        anchors.verticalCenter: parent.verticalCenter
        width: 5.52
        height: 9.52
        name: "icon/chevron-right"
        tint: Theme.colors["color/text/secondary-7"]
    }
    Text {
        objectName: "breadcrumbTitle"
        visible: root.titleHint.length === 0
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.title3
        color: Theme.colors["color/text/primary-2"]
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    T.AbstractButton {
        id: titleButton
        objectName: "breadcrumbTitleBack"
        visible: root.titleHint.length > 0
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: titleText.implicitWidth
        implicitHeight: titleText.implicitHeight
        focusPolicy: Qt.TabFocus
        opacity: Kit.pressedOpacity(pressed)
        Accessible.role: Accessible.Button
        Accessible.name: root.title
        Accessible.description: root.titleHint
        onClicked: root.titleBack()
        contentItem: Text {
            id: titleText
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.title3
            color: Theme.colors["color/text/secondary-7"]
        }
        KitFocusRing {
            target: titleButton
            radius: 5
        }
    }
}
