#include "platform/xdg/DesktopEntrySessionTabOpener.h"

#include "platform/xdg/DesktopEntryAppLauncher.h"

namespace brenlux {

void DesktopEntrySessionTabOpener::open(const QList<QUrl>& urls, const QString& bundleIdentifier)
{
    if (urls.isEmpty()) {
        return;
    }
    m_launcher.launch(bundleIdentifier, urls);
}

} // namespace brenlux
