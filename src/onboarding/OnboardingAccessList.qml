import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// The permissions the app works with, each with its state, "Open Settings" for a refused one,
// a note about apps that must be open, and one button that asks for everything missing.
// Unfolded, the browser extension's steps share the rows' room: the rows' area shrinks (never
// below about two rows) and the steps scroll in the rest, so the step keeps its folded height and
// its buttons stay within the panel.
ColumnLayout {
    id: root

    required property QtObject viewData

    readonly property real rowsRoom: 340
    readonly property bool stepsUnfolded: extensionSteps.visible && extensionSteps.unfolded

    spacing: 10
    Layout.fillWidth: true

    Flickable {
        id: scroller
        objectName: "accessRowsScroller"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(rows.implicitHeight, root.stepsUnfolded
            ? root.rowsRoom + extensionSteps.foldedHeight - stepsScroller.height : root.rowsRoom)
        contentHeight: rows.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: rows
            width: scroller.width
            spacing: 8

            Repeater {
                model: root.viewData.accessRows
                OnboardingPreference {
                    id: row
                    objectName: "accessRow_" + modelData.id
                    required property var modelData
                    width: rows.width
                    title: modelData.title
                    detail: modelData.detail
                    trailing: modelData.state === "notAllowed" ? openSettings : statusText

                    Component {
                        id: statusText
                        Text {
                            objectName: "accessStatus"
                            text: row.modelData.state === "allowed" ? qsTr("Allowed")
                                : row.modelData.state === "notRunning" ? qsTr("Not open")
                                : qsTr("Not asked yet")
                            textFormat: Text.PlainText
                            font: Theme.fonts.caption
                            color: row.modelData.state === "allowed" ? Theme.colors["color/accent/green-4"]
                                                                     : Theme.colors["color/text/secondary"]
                        }
                    }
                    Component {
                        id: openSettings
                        SettingsPillButton {
                            objectName: "accessOpenSettings"
                            text: qsTr("Open Settings")
                            font: Theme.fonts.caption
                            fill: Theme.colors["color/surface/raised-3"]
                            Accessible.name: qsTr("%1: not allowed. Open Settings").arg(row.modelData.title)
                            onClicked: root.viewData.openSettings(row.modelData.id)
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "accessNote"
        visible: root.viewData.hasNotRunningTarget
        Layout.fillWidth: true
        text: qsTr("Brenlux can check an app only while it's open. Open it to allow it here, or it's checked the first time Brenlux uses it.")
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: Theme.colors["color/text/secondary"]
        wrapMode: Text.Wrap
    }

    // A browser's tabs wait for the extension, which the user adds by hand.
    Flickable {
        id: stepsScroller
        objectName: "extensionStepsScroller"
        visible: root.viewData.needsBrowserExtension
        Layout.fillWidth: true
        Layout.preferredHeight: root.stepsUnfolded
            ? Math.min(extensionSteps.implicitHeight,
                       root.rowsRoom + extensionSteps.foldedHeight - Math.min(rows.implicitHeight, 120))
            : extensionSteps.implicitHeight
        contentHeight: extensionSteps.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        BrowserExtensionSteps {
            id: extensionSteps
            width: stepsScroller.width
            foldable: true
            onUnfoldedChanged: stepsScroller.contentY = 0
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        StaticRowButton {
            id: askAll
            objectName: "accessAskAll"
            enabled: root.viewData.canAsk
            opacity: root.viewData.canAsk || root.viewData.isComplete ? 1 : 0.5
            text: root.viewData.isAsking ? qsTr("Asking…")
                : root.viewData.isComplete ? qsTr("All Allowed") : qsTr("Allow All")
            Accessible.name: text
            onClicked: root.viewData.askAll()
            contentItem: OnboardingPillLabel { title: askAll.text }
            KitFocusRing {
                objectName: "focusRing"
                target: askAll
                radius: height / 2 + 3
            }
        }
    }
}
