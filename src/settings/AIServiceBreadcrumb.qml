import QtQuick

// The first line of every AI service page: "AI Usage" leads back to the list.
SettingsBreadcrumb {
    id: root

    required property QtObject usage

    objectName: "aiServiceBreadcrumb"
    parentTitle: qsTr("AI Usage")
    onBack: usage.returnToList()
}
