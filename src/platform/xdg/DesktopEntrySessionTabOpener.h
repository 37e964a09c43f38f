#pragma once

#include "persistence/LastSession.h"

namespace brenlux {

class DesktopEntryAppLauncher;

// Opens the addresses with the app's desktop entry (its Exec with the addresses as arguments).
class DesktopEntrySessionTabOpener final : public SessionTabOpening {
public:
    explicit DesktopEntrySessionTabOpener(DesktopEntryAppLauncher& launcher) : m_launcher(launcher) {}
    void open(const QList<QUrl>& urls, const QString& bundleIdentifier) override;

private:
    DesktopEntryAppLauncher& m_launcher;
};

} // namespace brenlux
