import QtQuick
import Brenlux.Ui

// An item's icon at a square size: the app icon when there is one, else a rounded tile with the
// first letter of the name (made only when it is drawn).
Item {
    id: root

    property string name
    property string letter: name.length > 0 ? name.charAt(0).toUpperCase() : ""
    // An "image://appicon/..." source, or empty for the lettered tile.
    property string source
    property real size: 24
    // False: neither the image nor the tile is made yet (an icon that has not been shown).
    property bool drawn: true
    readonly property bool hasImage: source.length > 0 && image.status === Image.Ready

    width: size
    height: size
    Accessible.ignored: true

    Image {
        id: image
        objectName: "appIconImage"
        anchors.fill: parent
        visible: root.hasImage
        source: root.drawn ? root.source : ""
        sourceSize: Qt.size(Math.ceil(root.size * Screen.devicePixelRatio), Math.ceil(root.size * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }

    Loader {
        anchors.fill: parent
        active: root.drawn && !root.hasImage
        sourceComponent: Rectangle {
            objectName: "appIconTile"
            radius: root.size * 0.25
            color: Theme.colors["color/surface/raised-3"]

            Text {
                anchors.centerIn: parent
                text: root.letter
                font: Theme.fonts.caption
                color: Theme.colors["color/text/primary-2"]
            }
        }
    }
}
