#include "app/AppIconLookup.h"

#include "io/xdg/DesktopEntryIndex.h"

#include <QFileInfo>

namespace brenlux {

std::function<QIcon(const QString&)> appIconLookup(const DesktopEntryIndex& index)
{
    return [&index](const QString& bundlePath) -> QIcon {
        if (bundlePath.isEmpty()) {
            return {};
        }
        bool listed = false;
        QString iconName;
        for (const DesktopEntry& entry : index.entries()) {
            if (entry.path == bundlePath) {
                listed = true;
                iconName = entry.icon;
                break;
            }
        }
        if (!listed) {
            return {};
        }
        if (!iconName.isEmpty()) {
            if (QFileInfo(iconName).isAbsolute()) {
                if (QFileInfo(iconName).isFile()) {
                    return QIcon(iconName);
                }
            } else if (QIcon::hasThemeIcon(iconName)) {
                return QIcon::fromTheme(iconName);
            }
        }
        const QString generic = QStringLiteral("application-x-executable");
        return QIcon::hasThemeIcon(generic) ? QIcon::fromTheme(generic) : QIcon();
    };
}

} // namespace brenlux
