import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// Offers to reopen the apps and tabs of the last session.
Rectangle {
    id: root

    property string counts

    signal reopen()
    signal notNow()

    readonly property string title: qsTr("Reopen your last session?")

    implicitWidth: 266
    implicitHeight: 84
    radius: 24
    color: Theme.colors["color/surface/base"]

    Accessible.role: Accessible.Grouping
    Accessible.name: root.title + " " + root.counts

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 10

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                Layout.fillWidth: true
                text: root.title
                color: Theme.colors["color/text/primary-2"]
                font: Theme.fonts.subheadline
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
            Text {
                objectName: "offerCounts"
                Layout.fillWidth: true
                text: root.counts
                color: Theme.colors["color/text/secondary"]
                font: Theme.fonts.caption
            }
        }

        ColumnLayout {
            spacing: 6

            SettingsPillButton {
                objectName: "reopenButton"
                text: qsTr("Reopen")
                onClicked: root.reopen()
            }
            SettingsPillButton {
                objectName: "notNowButton"
                text: qsTr("Not Now")
                onClicked: root.notNow()
            }
        }
    }
}
