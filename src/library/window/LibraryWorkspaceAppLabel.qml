import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// An app of a workspace, on its card and in its editor: the app's icon and name on one line.
Row {
    id: label

    // { name, iconSource }
    property var app: ({})

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: app.name || ""

    AppListIconView {
        anchors.verticalCenter: parent.verticalCenter
        name: label.app.name || ""
        source: label.app.iconSource || ""
        size: 24
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, label.width - 32)
        text: label.app.name || ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.fonts.body
        color: Theme.colors["color/text/primary-2"]
        Accessible.ignored: true
    }
}
