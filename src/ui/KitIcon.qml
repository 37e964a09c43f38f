import QtQuick
import Brenlux.Ui

// An image of the asset catalog, stretched to the item's size. With a tint, a template image
// is drawn in that colour; without one, the image keeps its own colours.
Image {
    id: root

    // "icon/plus", or a symbol image as "symbol:chevron.up"
    property string name
    property color tint: "transparent"

    width: 16
    height: 16
    fillMode: Image.Stretch
    smooth: true
    source: name.length > 0 ? Theme.icon(name, tint) : ""
    sourceSize: Qt.size(Math.max(1, Math.ceil(width * 2)), Math.max(1, Math.ceil(height * 2)))
    Accessible.ignored: true
}
