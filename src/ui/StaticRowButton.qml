import QtQuick
import QtQuick.Templates as T

// A button whose face is its content, drawn exactly as it is: pressing, holding or hovering
// changes nothing in its look. Rows and cards that are clickable as a whole use it, so that a
// click does not flash the row.
T.AbstractButton {
    id: root

    padding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
}
