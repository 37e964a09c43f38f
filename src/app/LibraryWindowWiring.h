#pragma once

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace brenlux {

class AppWindowPresenter;
class LeftPanelModel;
class LibraryModel;
class LibraryWindowPresenter;
class PanelContentHost;
class Scheduler;
class SettingsModel;
class WindowCoordinator;

// The library window's content and actions: the window's presenter over the library model and
// the settings, the view it shows in the presenter's library window once that is made, the
// model's change animation, and the model's Search and settings-page actions.
class LibraryWindowWiring {
public:
    LibraryWindowWiring(QQmlEngine& engine, LibraryModel& library, SettingsModel& settings,
                        std::function<bool()> reduceMotion, Scheduler& scheduler);
    ~LibraryWindowWiring();

    LibraryWindowPresenter& presenter() const { return *m_presenter; }
    // Shows the library view in the presenter's library window while it is open, with the
    // presenter's workspace removal question as the Workspaces page's.
    void hostIn(AppWindowPresenter& windows);
    // Puts the view into `window` (the library window).
    void host(QQuickWindow& window);
    PanelContentHost* content() const { return m_content.get(); }
    // The model's Search opens the left panel's search; its settings-page action opens the
    // settings window on that page; the left panel's "See all in Library" opens Recents.
    void wireActions(WindowCoordinator& windows, std::function<void()> openSearch, LeftPanelModel& panel);

private:
    QQmlEngine& m_engine;
    LibraryModel& m_library;
    SettingsModel& m_settings;
    std::unique_ptr<LibraryWindowPresenter> m_presenter;
    std::unique_ptr<PanelContentHost> m_content;
};

} // namespace brenlux
