#pragma once

#include <QString>

#include <optional>

namespace brenlux {

class DesktopEntryIndex;
class X11ClientWindows;

// The application of the active window (_NET_ACTIVE_WINDOW): its desktop id from the window's
// hints and process, and its name. A window of our own process is our own app.
class X11FrontmostApp {
public:
    struct App {
        QString id;
        QString name;
        qint32 pid = 0;
        bool operator==(const App&) const = default;
    };

    X11FrontmostApp(X11ClientWindows& windows, const DesktopEntryIndex& entries, QString ownId);

    // Reads the active window now; none when no managed window is active or no id fits.
    std::optional<App> current() const;

private:
    X11ClientWindows& m_windows;
    const DesktopEntryIndex& m_entries;
    QString m_ownId;
};

} // namespace brenlux
