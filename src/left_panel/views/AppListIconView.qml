import QtQuick
import Brenlux.LeftPanel
import Brenlux.Ui

// An item's icon at a square size: the app icon when there is one; a site icon at two thirds of
// the size on a white rounded plate; else a rounded tile with the first letter of the name. The
// plate and the tile are made only when they are drawn, the image only when there is a source.
Item {
    id: root

    property string name
    property string letter: name.length > 0 ? name.charAt(0).toUpperCase() : ""
    // An "image://appicon/..." or "image://favicon/..." source, or empty for the lettered tile.
    property string source
    property real size: 24
    // False: neither the image nor the tile is made yet (an icon that has not been shown).
    property bool drawn: true
    readonly property bool hasImage: picture.item !== null && picture.item.status === Image.Ready
    readonly property bool isSiteIcon: source.startsWith("image://favicon/")

    width: size
    height: size
    Accessible.ignored: true

    Loader {
        active: root.drawn && (!root.hasImage || root.isSiteIcon)
        sourceComponent: root.hasImage ? sitePlate : tile
    }

    Loader {
        id: picture
        active: root.drawn && root.source.length > 0
        sourceComponent: Image {
            objectName: "appIconImage"
            readonly property real side: root.isSiteIcon ? root.size * 2 / 3 : root.size
            x: (root.size - side) / 2
            y: (root.size - side) / 2
            width: side
            height: side
            visible: status === Image.Ready
            source: root.source
            sourceSize: Qt.size(Math.ceil(side * Screen.devicePixelRatio), Math.ceil(side * Screen.devicePixelRatio))
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }

    Component {
        id: sitePlate
        IconTile {
            objectName: "siteIconPlate"
            width: root.size
            height: root.size
            radius: root.size * 0.25
            color: "white"
        }
    }

    Component {
        id: tile
        IconTile {
            objectName: "appIconTile"
            width: root.size
            height: root.size
            radius: root.size * 0.25
            color: Theme.colors["color/surface/raised-3"]
            letter: root.letter
            letterColor: Theme.colors["color/text/primary-2"]
            font: Theme.fonts.caption
        }
    }
}
