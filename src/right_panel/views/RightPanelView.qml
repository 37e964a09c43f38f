import QtQuick
import QtQuick.Layouts
import Brenlux.Ui
import Brenlux.Panels
import Brenlux.RightPanel
import "qrc:/right_panel/views"

// The right panel's content: the surface sized to the height the model asks for (never taller
// than the window, centred), "Overview" with the widget sections or the empty state, the footer
// with "Customize Widgets", and the customize popover over the bottom-trailing corner.
Item {
    id: root

    required property QtObject rightPanelModel

    readonly property alias viewData: viewData

    RightPanelViewData {
        id: viewData
        model: root.rightPanelModel
    }

    // The panel window's presses, releases and keys, before its items.
    RightPanelReorderMonitor {
        objectName: "reorderMonitor"
        model: root.rightPanelModel
    }

    property real surfaceHeight: Math.max(0, Math.min(height, viewData.panelHeight))
    Behavior on surfaceHeight {
        enabled: viewData.animates
        NumberAnimation { duration: viewData.springDuration; easing: viewData.springEasing }
    }

    Item {
        id: surfaceFrame
        objectName: "rightPanelSurface"
        width: root.width
        height: root.surfaceHeight
        y: (root.height - height) / 2

        PanelSurface {
            side: 1

            ColumnLayout {
                anchors.fill: parent
                spacing: 18

                // The content, blurred, inert and hidden from assistive technology while
                // customizing.
                BehindPopover {
                    id: contentArea
                    objectName: "rightPanelContent"
                    active: viewData.isCustomizing
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 0

                    RightPanelSections {
                        id: sections
                        anchors.fill: parent
                        viewData: viewData
                        windowOffset: surfaceFrame.y + contentArea.y
                        opacity: viewData.hasSections ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity {
                            enabled: viewData.animates
                            NumberAnimation { duration: viewData.springDuration; easing: viewData.springEasing }
                        }
                    }

                    // The empty state, made only while no section shows (and while it fades).
                    Loader {
                        anchors.centerIn: parent
                        width: parent.width
                        opacity: viewData.hasSections ? 0 : 1
                        visible: opacity > 0
                        active: opacity > 0
                        Behavior on opacity {
                            enabled: viewData.animates
                            NumberAnimation { duration: viewData.springDuration; easing: viewData.springEasing }
                        }

                        sourceComponent: Column {
                            objectName: "rightPanelEmptyState"
                            spacing: 18
                            clip: true

                            RightPanelTitle { width: parent.width }
                            PanelEmptyState {
                                anchors.horizontalCenter: parent.horizontalCenter
                                title: qsTr("Nothing here yet")
                                message: qsTr("Your widgets will appear here once you add them.")
                            }
                        }
                    }
                }

                PanelFooter {
                    objectName: "rightPanelFooter"
                    Layout.fillWidth: true
                    isAddAvailable: viewData.canCustomize
                    addLabel: qsTr("Customize Widgets")
                    isAddOpen: viewData.isCustomizing
                    onSettings: viewData.openSettings()
                    onLibrary: viewData.openLibrary()
                    onAdd: viewData.toggleCustomizing()
                }
            }

            // The popover over the bottom-trailing corner, above the footer: made when the user
            // customizes and kept until it has faded out, so that a screen reader is not given
            // the buttons of a closed popover.
            Loader {
                id: popover
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 46
                active: viewData.isCustomizing || opacity > 0
                opacity: viewData.isCustomizing ? 1 : 0
                visible: opacity > 0
                enabled: viewData.isCustomizing
                Behavior on opacity {
                    enabled: viewData.animates
                    NumberAnimation { duration: viewData.springDuration; easing: viewData.springEasing }
                }

                sourceComponent: RightPanelCustomizePopover {
                    objectName: "rightPanelPopover"
                    model: root.rightPanelModel
                    height: implicitHeight

                    PanelOutsideClickDismissal {
                        anchors.fill: parent
                        enabled: viewData.isCustomizing
                        visible: viewData.isCustomizing
                        onOutsideClick: viewData.endCustomizing()
                    }
                }
            }
        }
    }
}
