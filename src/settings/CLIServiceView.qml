import QtQuick

// The page of a command-line tool (Gemini CLI, Grok, Kimi Code).
AIServicePage {
    objectName: "CLIServiceView"
    titleLeadsBack: false
}
