import QtQuick
import Brenlux.Ui
import Brenlux.Panels
import Brenlux.Onboarding

// The onboarding panel's content: a card on the left panel's surface, as tall as the current
// step's content plus the surface's room (never taller than the panel, centred), holding the
// current step. Each step change fades the new step in over the leaving one. Behind it, one
// hidden copy of every step keeps the model's heights measured.
Item {
    id: root

    required property QtObject onboardingModel

    readonly property alias viewData: viewData
    readonly property Item currentStepView: stack.current
    readonly property real cardHeight: card.height

    OnboardingViewData {
        id: viewData
        model: root.onboardingModel
    }

    property real targetHeight: Math.max(0, Math.min(height, root.onboardingModel.contentHeight + 128))
    Behavior on targetHeight {
        enabled: root.onboardingModel.animates
        NumberAnimation { duration: 525; easing.type: Easing.OutCubic }
    }

    Item {
        id: card
        objectName: "onboardingCard"
        width: root.width
        height: root.targetHeight
        y: (root.height - height) / 2

        PanelSurface {
            side: 0

            Item {
                id: stack
                anchors.fill: parent
                clip: true

                property Item current: null

                // The measuring copies: laid out, never drawn, never clicked or read out.
                Item {
                    opacity: 0
                    enabled: false
                    Accessible.ignored: true
                    Repeater {
                        model: ["welcome", "panelShortcuts", "grantAccess", "finalStep"]
                        OnboardingStepView {
                            required property string modelData
                            model: root.onboardingModel
                            viewData: root.viewData
                            step: modelData
                            session: -1
                        }
                    }
                }

                function showCurrent() {
                    const animated = root.onboardingModel.animatesSteps
                    const leaving = stack.current
                    if (leaving) {
                        leaving.enabled = false
                        leaving.Accessible.ignored = true
                        if (animated)
                            leaving.leave()
                        else
                            leaving.destroy()
                    }
                    stack.current = stepComponent.createObject(stack, {
                        step: root.onboardingModel.currentStep,
                        session: root.onboardingModel.session,
                        opacity: animated ? 0 : 1
                    })
                    if (animated)
                        stack.current.arrive()
                }

                Connections {
                    target: root.onboardingModel
                    function onSessionChanged() { stack.showCurrent() }
                }
                Component.onCompleted: showCurrent()

                Component {
                    id: stepComponent
                    OnboardingStepView {
                        id: stepView
                        objectName: "currentStep"
                        model: root.onboardingModel
                        viewData: root.viewData

                        function arrive() { fadeIn.start() }
                        function leave() { fadeOut.start() }
                        NumberAnimation {
                            id: fadeIn
                            target: stepView
                            property: "opacity"
                            to: 1
                            duration: 200
                        }
                        SequentialAnimation {
                            id: fadeOut
                            NumberAnimation { target: stepView; property: "opacity"; to: 0; duration: 200 }
                            ScriptAction { script: stepView.destroy() }
                        }
                    }
                }
            }
        }
    }
}
