import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Brenlux.Ui

// Offers the update the update centre found, or shows its download and installation.
// `progress` is the downloaded fraction, or below 0 while it is not known.
Rectangle {
    id: root

    property string title
    property string detail
    // With the choice the card has "Update" and "Not Now"; without it a progress ring.
    property bool offersChoice
    property real progress: -1

    signal install()
    signal notNow()

    implicitWidth: 266
    implicitHeight: 84
    radius: 24
    color: Theme.colors["color/surface/base"]

    Accessible.role: Accessible.Grouping
    Accessible.name: root.title + ", " + root.detail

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
                objectName: "updateTitle"
                Layout.fillWidth: true
                text: root.title
                // The version comes from the update feed.
                textFormat: Text.PlainText
                color: Theme.colors["color/text/primary-2"]
                font: Theme.fonts.subheadline
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
            Text {
                objectName: "updateDetail"
                Layout.fillWidth: true
                text: root.detail
                color: Theme.colors["color/text/secondary"]
                font: Theme.fonts.caption
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
        }

        // The buttons, or the ring below, are made only while they show: a screen reader is
        // never given the one the card does not draw.
        Loader {
            active: root.offersChoice
            visible: active
            sourceComponent: ColumnLayout {
                spacing: 6

                SettingsPillButton {
                    objectName: "updateButton"
                    text: qsTr("Update")
                    onClicked: root.install()
                }
                SettingsPillButton {
                    objectName: "notNowButton"
                    text: qsTr("Not Now")
                    onClicked: root.notNow()
                }
            }
        }

        // A small ring: the fraction drawn from the top, or a turning quarter while unknown.
        Loader {
            active: !root.offersChoice
            visible: active
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            sourceComponent: Item {
                id: ring
                objectName: "updateProgress"
                readonly property bool indeterminate: root.progress < 0
                width: 18
                height: 18
                Accessible.role: Accessible.ProgressBar
                Accessible.name: root.detail

                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeColor: Theme.colors["color/surface/raised-3"]
                        strokeWidth: 2
                        fillColor: "transparent"
                        PathAngleArc { centerX: 9; centerY: 9; radiusX: 8; radiusY: 8; startAngle: 0; sweepAngle: 360 }
                    }
                    ShapePath {
                        strokeColor: Theme.colors["color/text/primary-2"]
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        PathAngleArc {
                            centerX: 9; centerY: 9; radiusX: 8; radiusY: 8
                            startAngle: -90
                            sweepAngle: ring.indeterminate ? 90 : 360 * Math.min(1, root.progress)
                        }
                    }
                    RotationAnimator on rotation {
                        running: ring.visible && ring.indeterminate
                        from: 0
                        to: 360
                        duration: 1000
                        loops: Animation.Infinite
                    }
                }
            }
        }
    }
}
