import QtQuick
import Brenlux.Ui
import Brenlux.LeftPanel

// A tab of a workspace, on its card and in its editor: its app's icon beside the tab's title
// over its domain.
Row {
    id: label

    // { title, domain, name, iconSource }
    property var tab: ({})

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: (tab.title || "") + ", " + (tab.domain || "")

    AppListIconView {
        name: label.tab.name || ""
        source: label.tab.iconSource || ""
        size: 24
    }
    WorkspaceTabTexts {
        width: Math.max(0, label.width - 32)
        title: label.tab.title || ""
        subtitle: label.tab.domain || ""
        Accessible.ignored: true
    }
}
