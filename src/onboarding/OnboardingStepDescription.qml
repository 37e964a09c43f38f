import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// A step's description text, full width, wrapping.
Text {
    objectName: "onboardingDescription"
    Layout.fillWidth: true
    textFormat: Text.PlainText
    font: Theme.fonts.body
    color: Theme.colors["color/text/secondary"]
    wrapMode: Text.Wrap
}
