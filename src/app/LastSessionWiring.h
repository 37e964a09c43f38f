#pragma once

#include "core/Subscription.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QGuiApplication;

namespace brenlux {

class BrowserTabsController;
class Clock;
class DesktopEntryIndex;
class LastSessionController;
class LeftPanelModel;
class LibraryModel;
class PreferenceStore;
class RunningAppsInventory;
class Scheduler;
class SessionEndNotifying;
class SessionEndRelay;
class SessionTabOpening;

// The last session: the apps and tabs open when the user's session ends are kept, listed by the
// library as "Last session" at the next launch and offered on the left panel until reopened or
// dismissed. One function per start-up step; every action holds its targets weakly.
class LastSessionWiring {
public:
    LastSessionWiring(PreferenceStore& store, const Clock& clock, Scheduler& scheduler);
    ~LastSessionWiring();

    // The controller over the stored session. The library gains the "Last session" row (icons
    // from `index`) and opens that row's tabs through `tabOpener`, which must outlive this wiring.
    void makeController(std::shared_ptr<LibraryModel> library, const DesktopEntryIndex& index,
                        SessionTabOpening& tabOpener);
    // What a capture records: the inventory's apps and the tabs read for them (`tabs` may be
    // none); reopening launches through `launchApps`.
    void wireSources(RunningAppsInventory& inventory, BrowserTabsController* tabs,
                     std::function<bool(const QStringList&, const QSet<QString>&)> launchApps);
    // The left panel's reopen and not-now actions. With an offer pending, the model shows it and
    // `openPanel` runs once the start-up has returned.
    void wireOffer(LeftPanelModel& model, std::function<void()> openPanel);
    // Captures the session at each ending told by any watcher added so far.
    void start();
    void addWatcher(SessionEndNotifying& watcher);
    // The desktop's watchers: the X session manager (over `app`) and the D-Bus session manager
    // and logind. The D-Bus session manager's Stop quits the app.
    void watchDesktopSessionEnd(QGuiApplication& app);

    LastSessionController* controller() const { return m_controller.get(); }

private:
    PreferenceStore& m_store;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::unique_ptr<LastSessionController> m_controller;
    std::unique_ptr<SessionEndRelay> m_relay;
    std::vector<std::unique_ptr<SessionEndNotifying>> m_watchers;
    Subscription m_openPanel;
};

} // namespace brenlux
