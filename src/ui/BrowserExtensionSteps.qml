import QtQuick
import Brenlux.Ui

// How to put the Brenlux extension into a browser: the steps for the Chromium family and for
// Firefox ESR, and a button that shows the folder holding the extension. Where space is short it
// starts folded behind a button (`foldable`).
Column {
    id: root

    property bool foldable: false
    property bool unfolded: !foldable
    // How tall it is folded: the button alone.
    readonly property real foldedHeight: foldable ? toggle.implicitHeight : 0

    objectName: "browserExtensionSteps"
    spacing: 8

    SettingsPillButton {
        id: toggle
        objectName: "browserExtensionStepsToggle"
        visible: root.foldable
        text: root.unfolded ? qsTr("Hide the Steps") : qsTr("How to Add the Extension")
        onClicked: root.unfolded = !root.unfolded
    }

    component Step: Text {
        visible: root.unfolded
        width: root.width
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/text/primary-2"]
        wrapMode: Text.Wrap
    }
    Step {
        objectName: "chromiumSteps"
        text: BrowserExtensionGuide.chromiumSteps
    }
    Step {
        objectName: "firefoxSteps"
        text: BrowserExtensionGuide.firefoxSteps
    }

    SettingsPillButton {
        objectName: "openBrowserExtensionFolder"
        visible: root.unfolded
        enabled: BrowserExtensionGuide.folder.length > 0
        text: qsTr("Open Extension Folder")
        helpText: BrowserExtensionGuide.folder
        onClicked: BrowserExtensionGuide.openFolder()
    }
}
