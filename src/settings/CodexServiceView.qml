import QtQuick

// The Codex service page.
AIServicePage {
    objectName: "CodexServiceView"
    titleLeadsBack: false
}
