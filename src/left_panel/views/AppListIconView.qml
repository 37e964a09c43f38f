import QtQuick
import Brenlux.Ui

// An item's icon at a square size: the app icon when there is one; a site icon at two thirds of
// the size on a white rounded plate; else a rounded tile with the first letter of the name. The
// plate and the tile are made only when they are drawn.
Item {
    id: root

    property string name
    property string letter: name.length > 0 ? name.charAt(0).toUpperCase() : ""
    // An "image://appicon/..." or "image://favicon/..." source, or empty for the lettered tile.
    property string source
    property real size: 24
    // False: neither the image nor the tile is made yet (an icon that has not been shown).
    property bool drawn: true
    readonly property bool hasImage: source.length > 0 && image.status === Image.Ready
    readonly property bool isSiteIcon: source.startsWith("image://favicon/")

    width: size
    height: size
    Accessible.ignored: true

    Loader {
        anchors.fill: parent
        active: root.drawn && (!root.hasImage || root.isSiteIcon)
        sourceComponent: root.hasImage ? sitePlate : tile
    }

    Image {
        id: image
        objectName: "appIconImage"
        readonly property real side: root.isSiteIcon ? root.size * 2 / 3 : root.size
        anchors.centerIn: parent
        width: side
        height: side
        visible: root.hasImage
        source: root.drawn ? root.source : ""
        // An icon not drawn yet does not follow the screen (many never are: rows far out of view).
        sourceSize: root.drawn ? Qt.size(Math.ceil(side * Screen.devicePixelRatio), Math.ceil(side * Screen.devicePixelRatio))
                               : undefined
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }

    Component {
        id: sitePlate
        Rectangle {
            objectName: "siteIconPlate"
            radius: root.size * 0.25
            color: "white"
        }
    }

    Component {
        id: tile
        Rectangle {
            objectName: "appIconTile"
            radius: root.size * 0.25
            color: Theme.colors["color/surface/raised-3"]

            Text {
                anchors.centerIn: parent
                text: root.letter
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/primary-2"]
            }
        }
    }
}
