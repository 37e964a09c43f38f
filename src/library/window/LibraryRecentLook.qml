import QtQuick
import Brenlux.Ui

// The colours and fonts of recent entries' leading parts (`LibraryRecentLead`). A page makes one
// and hands it to all its rows, so that the theme is read once per page rather than by every
// text of every row (each object that reads Theme gets an appearance scope of its own).
QtObject {
    readonly property font titleFont: Theme.fonts.body
    readonly property font detailFont: Theme.fonts.caption
    readonly property color titleColor: Theme.colors["color/text/primary-2"]
    readonly property color sourceColor: Theme.colors["color/text/secondary-2"]
    readonly property color dotColor: Theme.colors["color/surface/raised-8"]
    readonly property color timeColor: Theme.colors["color/text/secondary"]

    // The height of a leading part whose title line is `titleHeight` and whose second line is
    // `detailHeight` high: the two lines, and at least the icon.
    function leadHeight(titleHeight, detailHeight) {
        return Math.max(24, titleHeight + detailHeight)
    }
}
