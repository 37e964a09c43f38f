import QtQuick
import Brenlux.Ui
import Brenlux.RightPanel

// The AI usage row: one ring per tool, leading-aligned and centred vertically, spaced so that
// up to five fill five fixed slots and more reach from edge to edge. Its frame in the window
// goes to the model, which places the details window beside it.
Item {
    id: root

    required property RightPanelViewData viewData
    // The row's frame in the window.
    property rect rowWindowFrame

    Row {
        id: ringRow
        objectName: "ringRow"
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.viewData.ringSpacing

        readonly property rect windowFrame: Qt.rect(root.rowWindowFrame.x, root.rowWindowFrame.y + ringRow.y, root.width,
                                                    ringRow.height)
        // Once the current event is done, so that the places the row passes through while the
        // panel is being laid out reach the model as the one it ends at.
        function report() { root.viewData.reportUsageRow(windowFrame) }
        onWindowFrameChanged: Qt.callLater(report)
        // The rings' animations for the running change, worked out once for the row.
        readonly property int fractionAnimation: root.viewData.animationKind === "layoutSpring"
            || root.viewData.animationKind === "ringModeSpring" ? root.viewData.animationDuration : 0
        readonly property int fillAnimation: root.viewData.animationKind === "ringFill" ? root.viewData.animationDuration : 0
        Component.onCompleted: Qt.callLater(report)

        Repeater {
            model: root.viewData.ringCount
            delegate: Item {
                id: host
                required property int index
                readonly property var ring: root.viewData.rings[index] || ({})
                objectName: "ringHost-" + index
                width: view.width
                height: view.height
                onActiveFocusChanged: root.viewData.ringFocus(ring.id, activeFocus)

                Accessible.role: Accessible.StaticText
                Accessible.name: ring.spoken || ""
                Accessible.focusable: ring.hasDetails === true

                PanelHoverTracker {
                    anchors.fill: parent
                    onHoverChanged: root.viewData.ringHover(host.ring.id, isInside)
                }
                UsageRingView {
                    id: view
                    ring: host.ring
                    showsPercentage: root.viewData.showsPercentage
                    fill: root.viewData.ringFill
                    fractionAnimation: ringRow.fractionAnimation
                    fillAnimation: ringRow.fillAnimation
                    springEasing: root.viewData.springEasing
                    onDrawn: (id, end) => root.viewData.ringArc(id, end)
                }
                KeyboardOnlyFocus {
                    id: ringFocus
                    target: host
                    enabled: host.ring.hasDetails === true
                }
                KitFocusRing {
                    objectName: "ringFocusRing"
                    target: view
                    radius: 25
                    visible: ringFocus.keyboardFocus
                }
            }
        }
    }
}
