import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// The content of the kit's question windows: a message, an optional explanation, an optional
// text field and "don't ask again" check box, and two buttons at the trailing end. Return
// answers the first (default) button, Escape the second.
Rectangle {
    id: root

    property string message
    property string informativeText
    property string firstButton
    property bool firstIsDestructive: false
    property string secondButton
    property bool hasField: false
    property string fieldText
    property string suppressionTitle
    property bool suppressed: false

    // 0 the first button, 1 the second.
    signal answered(int button, string fieldText, bool suppressed)

    implicitWidth: 340
    implicitHeight: column.implicitHeight + 40
    color: Theme.colors["Window Background"]
    focus: true

    function answer(button) { answered(button, field.text, suppressed) }
    // Puts the keyboard focus into the field, or on the question; once the window shows.
    function takeFocus() {
        if (hasField)
            field.forceActiveFocus()
        else
            root.forceActiveFocus()
    }

    Keys.onReturnPressed: answer(0)
    Keys.onEnterPressed: answer(0)
    Keys.onEscapePressed: answer(1)

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 12

        Text {
            objectName: "alertMessage"
            Layout.fillWidth: true
            text: root.message
            textFormat: Text.PlainText
            font: Theme.fonts.headline
            color: Theme.colors["Labels/Primary"]
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "alertInformative"
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.informativeText
            textFormat: Text.PlainText
            font: Theme.fonts.subheadline
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
        Rectangle {
            visible: root.hasField
            Layout.preferredWidth: 260
            Layout.preferredHeight: 24
            radius: 6
            color: Theme.colors["color/surface/control"]
            border.width: 1
            border.color: field.activeFocus ? Theme.colors["color/effect/focus-ring"] : Theme.colors["color/border/subtle-6"]
            TextInput {
                id: field
                objectName: "alertField"
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                verticalAlignment: TextInput.AlignVCenter
                text: root.fieldText
                font: Theme.fonts.body
                color: Theme.colors["Labels/Primary"]
                selectByMouse: true
                selectionColor: Theme.colors["Accents/Blue"]
                selectedTextColor: "white"
                clip: true
                Accessible.role: Accessible.EditableText
                Accessible.name: root.message
                Component.onCompleted: selectAll()
                Keys.onReturnPressed: root.answer(0)
                Keys.onEnterPressed: root.answer(0)
                Keys.onEscapePressed: root.answer(1)
            }
        }
        RowLayout {
            visible: root.suppressionTitle.length > 0
            spacing: 8
            KitCheckBox {
                objectName: "alertSuppression"
                label: root.suppressionTitle
                isChecked: root.suppressed
                onToggledTo: on => root.suppressed = on
            }
            Text {
                text: root.suppressionTitle
                textFormat: Text.PlainText
                font: Theme.fonts.subheadline
                color: Theme.colors["Labels/Primary"]
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            Item { Layout.fillWidth: true }
            PanelSecondaryButton {
                objectName: "alertSecondButton"
                text: root.secondButton
                onClicked: root.answer(1)
            }
            PanelButtonBase {
                id: first
                objectName: "alertFirstButton"
                text: root.firstButton
                padding: 9
                implicitWidth: firstLabel.implicitWidth + 18
                implicitHeight: 32
                onClicked: root.answer(0)
                background: Rectangle {
                    radius: height / 2
                    color: root.firstIsDestructive ? Theme.colors["color/accent/red"] : Theme.colors["Accents/Blue"]
                }
                contentItem: Text {
                    id: firstLabel
                    text: first.text
                    textFormat: Text.PlainText
                    font: Theme.fonts.subheadline
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
