#pragma once

#include "system/AppOpeners.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace brenlux {

class DesktopEntryIndex;

// Launches apps from their desktop entries: Exec expanded to an argument list and started as
// a detached process (never through a shell), or D-Bus activation for an entry that has no
// Exec but declares DBusActivatable. Only ids that pass the desktop-file-id grammar and are in
// the index are launched. A D-Bus activation that answers after the launcher is gone reports
// nothing.
class DesktopEntryAppLauncher : public QObject, public AppLaunching {
    Q_OBJECT

public:
    // Starts a program detached; answers whether it started (and says why not).
    using Starter = std::function<bool(const QString& program, const QStringList& arguments,
                                       const QString& workingDirectory, QString* error)>;

    // `bus` is where D-Bus activatable apps are asked (the session bus in the app).
    explicit DesktopEntryAppLauncher(const DesktopEntryIndex& index, Starter starter = {},
                                     QDBusConnection bus = QDBusConnection::sessionBus());

    bool launch(const QString& bundleIdentifier) override;

    // Told how each requested launch ended, once its program started or failed to (a D-Bus
    // activation answers later): the id, the entry's name, and why it failed (none on success).
    std::function<void(const QString& bundleIdentifier, const QString& name, const std::optional<QString>& failure)>
        launchOutcome;
    // Opens `urls` with the app; an address without a scheme is dropped.
    bool launch(const QString& bundleIdentifier, const QList<QUrl>& urls);

private:
    void reportFailure(const QString& bundleIdentifier, const QString& name, const QString& error) const;
    void reportSuccess(const QString& bundleIdentifier, const QString& name) const;

    const DesktopEntryIndex& m_index;
    Starter m_starter;
    QDBusConnection m_bus;
};

} // namespace brenlux
