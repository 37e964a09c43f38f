#pragma once

#include "platform/dbus/LogindInhibitor.h"
#include "services/ActivitySystem.h"

#include <QDBusConnection>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace brenlux {

class X11FrontmostApp;
namespace x11 {
class X11Connection;
}

// The machine as the activity recorder sees it on Linux:
// - the app in front from _NET_ACTIVE_WINDOW (X11FrontmostApp), idle time from the
//   XScreenSaver extension's time since the last input;
// - inactive while the machine prepares to sleep (logind PrepareForSleep, under a delay
//   inhibitor for "sleep" that is let go once the receivers have returned), while a screen
//   saver is active (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver ActiveChanged), and
//   while our logind session is locked (Lock, LockedHint) or not the active one (Active).
// It becomes active again once none of these holds. Signals are heard only from the owner
// of each service name; a missing service or bus simply never reports.
class LiveActivitySystem final : public ActivitySystem {
    Q_OBJECT
public:
    LiveActivitySystem(X11FrontmostApp& front, QDBusConnection systemBus, QDBusConnection sessionBus,
                       const QString& display = {}, QObject* parent = nullptr);
    // The machine's buses and $DISPLAY.
    explicit LiveActivitySystem(X11FrontmostApp& front, QObject* parent = nullptr);
    ~LiveActivitySystem() override;

    void start();

    std::optional<FrontmostApplication> frontmostApplication() override;
    double secondsSinceLastInput() override;

    bool holdsSleepInhibitor() const { return m_inhibitor.isHeld(); }
    bool isInactive() const { return !m_reasons.isEmpty(); }
    const QString& sessionPath() const { return m_sessionPath; }

private slots:
    void onPrepareForSleep(bool starting);
    void onFreedesktopScreenSaver(bool active);
    void onGnomeScreenSaver(bool active);
    void onLock();
    void onUnlock();
    void onSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    enum class Reason { sleeping, freedesktopScreenSaver, gnomeScreenSaver, locked, sessionInactive };
    void set(Reason reason, bool on);
    void findSession();

    X11FrontmostApp& m_front;
    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    std::unique_ptr<x11::X11Connection> m_x;
    bool m_hasScreenSaverExtension = false;
    QSet<int> m_reasons;
    QString m_sessionPath;
    LogindInhibitor m_inhibitor;
    bool m_started = false;
};

} // namespace brenlux
