import QtQuick
import QtQuick.Layouts
import Brenlux.Ui

// A step's footer: the primary button at the trailing edge, off while the flow completes.
RowLayout {
    id: root

    required property QtObject model
    property int session: -1
    property string title

    Layout.fillWidth: true

    Item { Layout.fillWidth: true }
    OnboardingPrimaryButton {
        objectName: "onboardingContinue"
        text: root.title
        enabled: !root.model.isCompleting
        onClicked: root.model.advance(root.session)
    }
}
