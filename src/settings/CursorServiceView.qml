import QtQuick

// The Cursor service page.
AIServicePage {
    objectName: "CursorServiceView"
    titleLeadsBack: false
}
