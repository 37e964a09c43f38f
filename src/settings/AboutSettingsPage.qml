import QtQuick
import Brenlux.Ui

// About: the mark, name, version and description of the app, the update check, and the
// links to the web site, the developer's profile and two prepared mails.
Column {
    id: root

    required property QtObject settings
    readonly property var about: settings.about

    width: parent ? parent.width : implicitWidth
    spacing: 20

    Text {
        width: parent.width
        height: 16
        text: qsTr("About")
        font: Theme.fonts.bodySemibold
        color: Theme.colors["color/text/primary-2"]
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Column {
        objectName: "aboutProduct"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: "Brenlux" + (root.about.versionText.length > 0 ? ", " + root.about.versionText : "")

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            KitIcon {
                objectName: "aboutMark"
                anchors.fill: parent
                name: "icon/about-brenlux-mark"
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Brenlux"
            font: Theme.fonts.title2
            color: Theme.colors["color/text/primary-2"]
            Accessible.ignored: true
        }
        Text {
            objectName: "aboutVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.about.versionText.length > 0
            text: root.about.versionText
            font: Theme.fonts.callout
            color: Theme.colors["color/text/secondary"]
            Accessible.ignored: true
        }
    }
    Text {
        width: parent.width
        text: qsTr("A faster way to navigate everything open on your computer.")
        font: Theme.fonts.body
        color: Theme.colors["color/text/primary-2"]
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Column {
        objectName: "updateCheck"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        SettingsPillButton {
            objectName: "checkForUpdates"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Check for Updates")
            enabled: root.about.canCheck
            onClicked: root.settings.checkForUpdates()
        }
        Text {
            objectName: "updateStatus"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width)
            visible: text.length > 0
            text: root.about.statusText
            font: Theme.fonts.caption
            color: Theme.colors["color/text/secondary"]
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
    Column {
        width: parent.width
        spacing: 12
        Repeater {
            model: root.about.links.length
            delegate: SettingsLinkRow {
                required property int index
                readonly property var modelData: root.about.links[index]
                objectName: "aboutLink-" + modelData.link
                title: modelData.title
                description: modelData.description
                hint: modelData.hint
                onClicked: root.settings.openAboutLink(modelData.link)
            }
        }
    }
}
