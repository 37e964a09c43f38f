import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel

// The playing (or paused) track: cover, title and artist, previous / play-pause / next, the
// sound-output button, and under them the position with a seekable bar, the link to the
// player-control permission, or the player's note. Over a light cover the text turns dark.
// Track, artist, note and times come from other programs and are drawn as plain text.
Item {
    id: root

    required property RightPanelViewData viewData
    readonly property var music: viewData.music
    readonly property bool dark: music.darkText === true
    readonly property color primary: dark ? Qt.rgba(20 / 255, 20 / 255, 20 / 255, 1) : Theme.colors["color/text/primary-2"]
    readonly property color secondary: dark ? Qt.rgba(20 / 255, 20 / 255, 20 / 255, 0.72) : Theme.colors["color/text/secondary-6"]
    readonly property color progressFill: dark ? Qt.rgba(20 / 255, 20 / 255, 20 / 255, 1) : Theme.colors["color/surface/light-3"]
    readonly property color progressTrack: dark ? Qt.rgba(20 / 255, 20 / 255, 20 / 255, 0.22) : Theme.colors["color/surface/raised-4"]
    readonly property bool hasCommand: music.hasCommand === true
    readonly property string cover: music.cover || ""
    readonly property string assetName: music.assetName || ""

    objectName: "mediaPlayerCard"
    height: 86
    Accessible.role: hasCommand ? Accessible.Grouping : Accessible.StaticText
    Accessible.name: music.accessibleName || ""

    // Behind the content: the card's grey, then the blurred cover.
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.colors["color/surface/raised-2"]
    }
    Image {
        objectName: "coverBackdrop"
        anchors.fill: parent
        visible: root.cover.length > 0
        source: root.music.blurredCover || ""
        fillMode: Image.PreserveAspectCrop
        opacity: 0.8
        cache: false
        // Blurred on the image loading thread the first time a cover shows: the card draws at
        // once and its backdrop joins it when ready.
        asynchronous: true
    }
    Image {
        objectName: "assetBackdrop"
        width: 285
        height: 76
        visible: root.cover.length === 0 && root.assetName.length > 0
        source: visible ? Theme.icon(root.assetName) : ""
        fillMode: Image.PreserveAspectCrop
        clip: true
    }

    Item {
        objectName: "artworkTile"
        x: 9
        y: 9
        width: 43
        height: 43
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.colors["color/surface/raised-4"]
            visible: root.cover.length === 0 && root.assetName.length === 0
        }
        Image {
            anchors.fill: parent
            visible: root.cover.length > 0 || root.assetName.length > 0
            source: root.cover.length > 0 ? root.cover : (root.assetName.length > 0 ? Theme.icon(root.assetName) : "")
            sourceSize: Qt.size(86, 86)
            fillMode: Image.PreserveAspectCrop
            smooth: true
            mipmap: true
        }
    }

    Row {
        x: 9 + 43 + 8
        y: 9
        width: root.width - x - 9
        height: 43
        spacing: 12

        Column {
            width: parent.width - transport.width - output.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "trackTitle"
                width: parent.width
                height: 15
                text: root.music.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.fonts.callout
                color: root.primary
                Accessible.ignored: true
            }
            Text {
                objectName: "trackArtist"
                width: parent.width
                height: 13
                text: root.music.artist || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.fonts.caption
                color: root.primary
                Accessible.ignored: true
            }
        }

        Row {
            id: transport
            objectName: "transport"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16 - 8
            Accessible.ignored: !root.hasCommand

            Repeater {
                model: [
                    { command: "previous", symbol: "backward.fill", size: 10, w: 20, label: "Previous track" },
                    { command: "playPause", symbol: root.music.isPlaying === true ? "pause.fill" : "play.fill", size: 12, w: 12,
                      label: root.music.isPlaying === true ? "Pause" : "Play" },
                    { command: "next", symbol: "forward.fill", size: 10, w: 20, label: "Next track" }
                ]
                delegate: FirstClickButton {
                    id: transportButton
                    required property var modelData
                    objectName: "media-" + modelData.command
                    implicitWidth: modelData.w + 8
                    implicitHeight: 24
                    enabled: root.hasCommand
                    accessibilityLabel: modelData.label
                    onActivated: root.viewData.musicCommand(modelData.command)

                    KitIcon {
                        anchors.centerIn: parent
                        width: transportButton.modelData.size
                        height: transportButton.modelData.size
                        name: "symbol:" + transportButton.modelData.symbol
                        tint: root.primary
                    }
                }
            }
        }

        Item {
            id: output
            objectName: "mediaOutput"
            width: 20
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool available: root.music.hasOutput === true
            FirstClickButton {
                anchors.fill: parent
                implicitWidth: 20
                implicitHeight: 24
                enabled: output.available
                accessibilityLabel: qsTr("Sound output")
                Accessible.ignored: !output.available
                onActivated: root.viewData.musicOutput()
                KitIcon {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    name: "symbol:airplay.audio"
                    tint: root.primary
                }
            }
        }
    }

    // The bottom line: the permission link, the player's note, or the position.
    Item {
        objectName: "mediaBottom"
        x: 9 + 16
        y: 9 + 43 + 12
        width: root.width - 18 - 32
        height: 13

        // Made only while control is blocked, so that a screen reader is not given the link
        // once control is allowed.
        Loader {
            anchors.fill: parent
            active: root.music.controlsBlocked === true
            sourceComponent: FirstClickButton {
                objectName: "allowControlLink"
                implicitWidth: 0
                implicitHeight: 13
                accessibilityLabel: linkText.text
                onActivated: root.viewData.musicAllowControl()
                Text {
                    id: linkText
                    width: parent.width
                    height: 13
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Allow Brenlux to control the player in Settings")
                    font.family: Theme.fonts.footnote.family
                    font.pixelSize: Theme.fonts.footnote.pixelSize
                    font.underline: true
                    elide: Text.ElideRight
                    color: root.secondary
                }
            }
        }
        Text {
            objectName: "controlNote"
            anchors.fill: parent
            visible: root.music.controlsBlocked !== true && root.music.hasNote === true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.music.controlNote || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.fonts.footnote
            color: root.secondary
        }
        Row {
            objectName: "playbackRow"
            anchors.fill: parent
            visible: root.music.controlsBlocked !== true && root.music.hasNote !== true
            spacing: 6
            Text {
                id: elapsed
                objectName: "elapsed"
                anchors.verticalCenter: parent.verticalCenter
                text: root.music.elapsed || ""
                textFormat: Text.PlainText
                font: Theme.fonts.footnote
                color: root.secondary
            }
            Item {
                id: bar
                width: parent.width - elapsed.width - remaining.width - 12
                height: 13
                Rectangle {
                    objectName: "progressTrack"
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, parent.width - 8)
                    height: 4
                    radius: 2
                    color: root.progressTrack
                    Rectangle {
                        objectName: "progressFill"
                        width: parent.width * Math.max(0, Math.min(1, root.music.progress || 0))
                        height: 4
                        radius: 2
                        color: root.progressFill
                    }
                }
                FirstClickSeekTarget {
                    objectName: "seekArea"
                    x: 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 16
                    enabled: root.music.hasSeek === true
                    visible: enabled
                    Accessible.role: Accessible.Slider
                    Accessible.name: qsTr("Playback position")
                    Accessible.description: root.music.elapsed || ""
                    onSeek: fraction => root.viewData.musicSeek(fraction)
                }
            }
            Text {
                id: remaining
                objectName: "remaining"
                anchors.verticalCenter: parent.verticalCenter
                text: root.music.remaining || ""
                textFormat: Text.PlainText
                font: Theme.fonts.footnote
                color: root.secondary
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "transparent"
        border.width: 1
        border.color: Theme.colors["Fills - Opaque/Primary"]
    }
}
