import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// One step of the onboarding in the 285-point column. It reports its natural height to the
// model (the model keeps only changes, rounded up), so the card knows every step's height.
// Measuring copies carry the session -1, which no model operation accepts.
Item {
    id: root

    required property QtObject model
    required property QtObject viewData
    property string step: "welcome"
    property int session: -1

    width: 285
    implicitWidth: 285
    implicitHeight: column.implicitHeight
    height: implicitHeight

    onImplicitHeightChanged: report()
    Component.onCompleted: report()
    function report() {
        if (root.implicitHeight > 0)
            root.model.setContentHeight(root.step, root.implicitHeight)
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 16

        Loader {
            Layout.fillWidth: true
            Layout.preferredHeight: item ? item.implicitHeight : 0
            sourceComponent: root.step === "panelShortcuts" ? shortcutsStep
                           : root.step === "grantAccess" ? accessStep
                           : root.step === "finalStep" ? finalStep : welcomeStep
        }
    }

    Component {
        id: welcomeStep
        ColumnLayout {
            spacing: 16
            RowLayout {
                objectName: "welcomeHeader"
                spacing: 10
                Accessible.role: Accessible.Heading
                Accessible.name: qsTr("Brenlux")
                KitIcon {
                    width: 36
                    height: 36
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    name: "icon/about-brenlux-mark"
                }
                Text {
                    text: qsTr("Brenlux")
                    textFormat: Text.PlainText
                    font: Theme.fonts.title3
                    color: Theme.colors["color/text/primary-2"]
                    Accessible.ignored: true
                }
            }
            Item {
                objectName: "welcomeCard"
                Layout.fillWidth: true
                implicitHeight: cardText.implicitHeight + 24
                Rectangle {
                    id: cardClip
                    anchors.fill: parent
                    radius: 20
                    clip: true
                    color: "transparent"
                    KitIcon {
                        x: -3
                        y: -3
                        width: parent.width + 6
                        height: parent.height + 6
                        name: "onboarding/soft-curve"
                    }
                }
                Text {
                    id: cardText
                    x: 12
                    y: 12
                    width: parent.width - 24
                    text: qsTr("Everything open on your computer. One place to find it.")
                    textFormat: Text.PlainText
                    font: Theme.fonts.title3Semibold
                    color: Theme.colors["color/text/primary"]
                    wrapMode: Text.Wrap
                }
            }
            OnboardingStepDescription {
                text: qsTr("Switch between apps, windows, and tabs, manage workspaces, and keep useful tools nearby.")
            }
            OnboardingPrimaryButton {
                objectName: "onboardingGetStarted"
                small: true
                text: qsTr("Get Started")
                onClicked: root.model.advance(root.session)
            }
        }
    }

    Component {
        id: shortcutsStep
        ColumnLayout {
            spacing: 16
            readonly property var shortcuts: root.viewData.shortcuts
            OnboardingStepHeader {
                model: root.model
                session: root.session
                title: qsTr("Open it your way")
            }
            OnboardingStepDescription {
                text: qsTr("You can change these anytime in Settings.")
            }
            OnboardingShortcutRow {
                objectName: "leftShortcutRow"
                viewData: root.viewData
                title: qsTr("Left Panel")
                side: "left"
            }
            OnboardingShortcutRow {
                objectName: "rightShortcutRow"
                viewData: root.viewData
                title: qsTr("Right Panel")
                side: "right"
            }
            ColumnLayout {
                spacing: 16
                Layout.fillWidth: true
                OnboardingPreference {
                    objectName: "screenEdgeRow"
                    Layout.fillWidth: true
                    readonly property bool on: !!root.viewData.shortcuts.screenEdgesOn
                    title: qsTr("Screen Edge")
                    detail: on ? qsTr("Move your cursor to the edge of the screen.")
                               : qsTr("Off: turn it on to open the panels from the screen's edges.")
                    trailing: Component {
                        OnboardingActionPill {
                            objectName: "screenEdgeToggle"
                            text: root.viewData.shortcuts.screenEdgesOn ? qsTr("Disable") : qsTr("Enable")
                            onClicked: root.viewData.toggleScreenEdges()
                        }
                    }
                }
                OnboardingStepFooter {
                    model: root.model
                    session: root.session
                    title: qsTr("Continue")
                }
            }
        }
    }

    Component {
        id: accessStep
        ColumnLayout {
            spacing: 16
            OnboardingStepHeader {
                model: root.model
                session: root.session
                title: qsTr("Permissions")
            }
            OnboardingStepDescription {
                text: qsTr("Allow everything Brenlux uses in one go.")
            }
            OnboardingAccessList {
                viewData: root.viewData
            }
            OnboardingStepFooter {
                model: root.model
                session: root.session
                title: root.model.accessOnly ? qsTr("Done") : qsTr("Continue")
            }
        }
    }

    Component {
        id: finalStep
        ColumnLayout {
            spacing: 16
            OnboardingStepHeader {
                model: root.model
                session: root.session
                title: qsTr("Two panels. Everything within reach.")
            }
            OnboardingStepDescription {
                text: qsTr("Use the left panel to switch between apps, windows, tabs, and workspaces. The right panel keeps your widgets, activity, and useful information close at hand.")
            }
            Rectangle {
                objectName: "twoPanelsPicture"
                Layout.fillWidth: true
                Layout.preferredHeight: width * 491 / 756
                radius: 16
                clip: true
                color: "transparent"
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("The left and right panels at the screen's edges")
                KitIcon {
                    anchors.fill: parent
                    name: "onboarding/two-panels"
                }
            }
            ColumnLayout {
                spacing: 12
                Layout.fillWidth: true
                Repeater {
                    model: [
                        { side: "left", title: qsTr("Left Panel"), detail: qsTr("Switch between what you’re working on.") },
                        { side: "right", title: qsTr("Right Panel"), detail: qsTr("Check widgets, usage, activity, calendar, and media.") }
                    ]
                    OnboardingPreference {
                        required property var modelData
                        readonly property var combo: root.viewData.shortcuts[modelData.side] || ({})
                        // Only a shortcut that works now is offered as the way in.
                        readonly property bool hasCombo: combo.keys !== undefined
                                                         && !root.viewData.shortcuts[modelData.side + "NotActive"]
                        objectName: modelData.side + "PanelRow"
                        Layout.fillWidth: true
                        title: modelData.title
                        detail: modelData.detail
                        Accessible.name: modelData.title + ": " + (hasCombo ? combo.spoken : qsTr("no shortcut set"))
                                         + ". " + modelData.detail
                        trailing: hasCombo ? chip : none
                        Component {
                            id: chip
                            OnboardingKeyChip {
                                objectName: "onboardingKeyChip"
                                keys: combo.keys
                            }
                        }
                        Component {
                            id: none
                            Text {
                                text: qsTr("No shortcut")
                                textFormat: Text.PlainText
                                font: Theme.fonts.caption
                                color: Theme.colors["color/text/secondary"]
                            }
                        }
                    }
                }
            }
            OnboardingStepFooter {
                model: root.model
                session: root.session
                title: qsTr("Try it now")
            }
        }
    }
}
