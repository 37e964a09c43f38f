import QtQuick
import Brenlux.Ui

// The common layout of an AI service page, drawn from the presenter's `servicePage`: the
// breadcrumb, then the introduction, warning, status, account, ring window picker, buttons,
// messages and privacy note that the page has. A page without its controller shows only the
// breadcrumb. Each showing asks the controller for a fresh reading.
Column {
    id: root

    required property QtObject settings
    readonly property QtObject usage: settings.aiUsage
    readonly property var page: usage.servicePage
    readonly property bool hasBody: page.hasController === true
    // The Claude page's title leads back from its Claude Code sub-page.
    property bool titleLeadsBack: false

    width: parent ? parent.width : implicitWidth
    spacing: 16

    // Another tool's page in the same view (the command-line tools share one) is a new showing.
    readonly property string shownService: page.service !== undefined ? page.service : ""
    onShownServiceChanged: Qt.callLater(usage.refreshShown)
    Component.onCompleted: usage.refreshShown()

    // Where this page puts its ring window picker.
    readonly property string pickerPlace: page.service === "claude" ? "belowBody"
                                        : page.service === "codex" ? "belowButtons" : "aboveButtons"

    component PickerSlot: Loader {
        required property string place
        width: parent.width
        active: root.hasBody && root.page.showsPicker === true && root.pickerPlace === place
        visible: active
        sourceComponent: pickerComponent
    }
    Component {
        id: pickerComponent
        RingWindowPicker { usage: root.usage; service: root.page.service }
    }

    AIServiceBreadcrumb {
        usage: root.usage
        title: root.page.title !== undefined ? root.page.title : ""
        titleHint: root.titleLeadsBack && root.page.showsClaudeCode === true ? qsTr("Returns to Connect Claude") : ""
        onTitleBack: root.usage.closeClaudeCode()
    }

    Column {
        objectName: "serviceBody"
        visible: root.hasBody
        width: parent.width
        spacing: 12

        Text {
            objectName: "serviceIntro"
            width: parent.width
            text: root.page.intro || ""
            textFormat: Text.PlainText
            font: Theme.fonts.callout
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "serviceWarning"
            visible: text.length > 0
            width: parent.width
            text: root.page.warning || ""
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/accent/red"]
            wrapMode: Text.Wrap
        }
        Item {
            width: parent.width
            implicitHeight: Math.max(statusLabel.implicitHeight, statusText.implicitHeight)
            Text {
                id: statusLabel
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Status")
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
            }
            Text {
                id: statusText
                objectName: "serviceStatusText"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.page.status || ""
                textFormat: Text.PlainText
                font: Theme.fonts.subheadline
                color: root.page.reported === true ? Theme.colors["color/status/success-2"]
                                                   : Theme.colors["color/text/secondary"]
            }
        }
        Item {
            objectName: "serviceAccount"
            visible: (root.page.account || "").length > 0
            width: parent.width
            implicitHeight: visible ? Math.max(accountLabel.implicitHeight, accountText.implicitHeight) : 0
            Text {
                id: accountLabel
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Account")
                font: Theme.fonts.body
                color: Theme.colors["color/text/primary-2"]
            }
            Text {
                id: accountText
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.page.account || ""
                textFormat: Text.PlainText
                font: Theme.fonts.subheadline
                color: Theme.colors["color/text/secondary"]
            }
        }
        // The command-line tools show the picker above their buttons, Codex below them.
        PickerSlot { place: "aboveButtons" }
        Row {
            objectName: "serviceButtons"
            anchors.right: parent.right
            spacing: 8
            Repeater {
                model: root.page.buttons || []
                delegate: SettingsPillButton {
                    required property var modelData
                    objectName: "serviceAction-" + modelData.action
                    text: modelData.title
                    onClicked: root.usage.act(modelData.action)
                }
            }
        }
        PickerSlot { place: "belowButtons" }
        Text {
            objectName: "serviceMessage"
            visible: text.length > 0
            width: parent.width
            text: root.page.message || ""
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: root.page.messageIsError === false ? Theme.colors["color/text/secondary"]
                                                      : Theme.colors["color/accent/red"]
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "serviceHint"
            visible: text.length > 0
            width: parent.width
            text: root.page.hint || ""
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "servicePrivacy"
            visible: text.length > 0
            width: parent.width
            text: root.page.privacy || ""
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            wrapMode: Text.Wrap
        }
    }
    // The Claude page's picker stands below its connection, while anything is connected.
    PickerSlot { place: "belowBody" }
}
