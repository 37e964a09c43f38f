import QtQuick

// The Claude service page.
AIServicePage {
    objectName: "ClaudeServiceView"
    titleLeadsBack: true
}
