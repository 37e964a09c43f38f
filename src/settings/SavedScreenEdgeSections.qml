import QtQuick
import Brenlux.Ui

// The screen-edge settings bound to the saved panel preferences: each change is stored and
// published at once; the edge rows respond only while edge activation is on, and the close
// delay only while the panel closes when the pointer leaves.
ScreenEdgeSections {
    readonly property var edges: settings.screenEdges

    enabledValue: edges.enabled
    edge: edges.edge
    activationDelay: edges.activationDelay
    closeWhenCursorLeaves: edges.closeWhenCursorLeaves
    closeDelay: edges.closeDelay
    showPanelOn: edges.showPanelOn
    editable: ({ "enable": true, "edgeRows": edges.edgeRowsEditable, "closeDelay": edges.closeDelayEditable,
                 "showPanelOn": true })
    patientApps: settings.patientApps
    onEdited: function (field, value) { settings.setScreenEdge(field, value) }
}
