#include "app/InstalledAppDefaults.h"

namespace brenlux::InstalledAppDefaults {

const std::vector<std::pair<AIService, QStringList>>& aiDesktopApps()
{
    // Claude has no desktop app for Linux; Cursor's packages install "cursor.desktop".
    static const std::vector<std::pair<AIService, QStringList>> apps {
        {AIService::claude, {}},
        {AIService::cursor, {QStringLiteral("cursor")}},
    };
    return apps;
}

std::set<AIService> installedAIApps(const IsInstalled& isInstalled)
{
    std::set<AIService> found;
    for (const auto& [service, ids] : aiDesktopApps()) {
        for (const QString& id : ids) {
            if (isInstalled && isInstalled(id)) {
                found.insert(service);
                break;
            }
        }
    }
    return found;
}

const QStringList& sidebarBrowsers()
{
    static const QStringList ids {
        QStringLiteral("app.zen_browser.zen"),
        QStringLiteral("zen"),
        QStringLiteral("vivaldi-stable"),
        QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("opera"),
        QStringLiteral("com.opera.Opera"),
        QStringLiteral("microsoft-edge"),
        QStringLiteral("com.microsoft.Edge"),
        QStringLiteral("one.ablaze.floorp"),
    };
    return ids;
}

QStringList installedSidebarBrowsers(const IsInstalled& isInstalled)
{
    QStringList found;
    for (const QString& id : sidebarBrowsers()) {
        if (isInstalled && isInstalled(id)) {
            found << id;
        }
    }
    return found;
}

} // namespace brenlux::InstalledAppDefaults
