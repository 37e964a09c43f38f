import QtQuick
import Brenlux.Ui

// The sidebar row of one settings page ("general", "calendar", ...), always available.
WindowSidebarItem {
    property string page
    symbolName: Kit.settingsPageSymbol(page)
    title: Kit.settingsPageTitle(page)
    isAvailable: true
}
