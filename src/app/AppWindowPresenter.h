#pragma once

#include "app/WindowCoordinator.h"
#include "settings/SettingsViews.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QQuickWindow;
class QScreen;
class QWindow;

namespace brenlux {

class ReduceMotionSource;
class SettingsModel;
class WorkspaceRemovalPrompt;
class SettingsServices;

// Makes the settings and library windows the first time they are needed and keeps them for
// the rest of the run: closing only hides a window, and the next open shows the same one. A
// window's views are another matter: they are made whenever the window is about to show
// without them and let go of once it has closed (see setViews).
class AppWindowPresenter final : public QObject, public AppWindowPresenting {
    Q_OBJECT

public:
    AppWindowPresenter(SettingsModel* settings, ReduceMotionSource* reduceMotionSource, SettingsServices* settingsServices,
                       std::function<bool()> libraryReduceMotion, QObject* parent = nullptr);
    ~AppWindowPresenter() override;

    void showWindow(AppWindow window) override;
    void focusWindow(AppWindow window) override;

    QQuickWindow* existingWindow(AppWindow window) const;
    QQuickWindow* makeWindow(AppWindow window);
    // Which window `window` is, when the presenter made it.
    std::optional<AppWindow> windowKind(const QWindow* window) const;

    // The prompt before an item leaves a workspace draft, shown on the library window.
    void setLibraryRemovalPrompt(std::unique_ptr<WorkspaceRemovalPrompt> prompt);
    WorkspaceRemovalPrompt* libraryRemovalPrompt() const { return m_libraryRemovalPrompt.get(); }

    // Called for each window right after it is made (the menu commands use it).
    std::function<void(AppWindow, QQuickWindow*)> onWindowMade;

    // A window's views, kept by their owner. A closed window's views only hold memory, and the
    // models keep everything they show: `drop` lets go of them once the window has closed, and
    // `make` puts them into the window whenever it is about to show without them (at once when
    // it is showing already).
    struct Views {
        std::function<void(QQuickWindow&)> make;
        std::function<void()> drop;
    };
    void setViews(AppWindow window, Views views);
    bool hasViews(AppWindow window) const { return m_viewsMade.count(window) > 0; }
    // Called after a closed window's views were let go of.
    std::function<void(AppWindow)> onViewsDropped;

    // The library window's size on a screen with that available size (840 × 795 without one).
    static QSize librarySize(std::optional<QSize> availableSize);
    static constexpr QSize kSettingsSize = kSettingsWindowSize;
    static constexpr QSize kMinimumSize {700, 420};

private:
    std::unique_ptr<QQuickWindow> makeSettingsWindow();
    std::unique_ptr<QQuickWindow> makeLibraryWindow();
    void prepare(QQuickWindow& window, AppWindow kind);
    void clearInitialFocus(QQuickWindow* window);
    void windowDidBecomeKey(AppWindow kind);
    void windowDidResignKey(AppWindow kind);
    void windowWillClose(AppWindow kind, QQuickWindow* window);
    void stopShortcutRecording();
    void makeViews(AppWindow kind, QQuickWindow& window);
    void dropViewsOfClosed(AppWindow kind);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::map<AppWindow, std::unique_ptr<QQuickWindow>> m_windows;
    QPointer<SettingsModel> m_settings;
    std::function<bool()> m_libraryReduceMotion;
    QPointer<ReduceMotionSource> m_reduceMotionSource;
    QPointer<SettingsServices> m_settingsServices;
    std::unique_ptr<WorkspaceRemovalPrompt> m_libraryRemovalPrompt;
    std::map<AppWindow, Views> m_views;
    std::set<AppWindow> m_viewsMade;
    // The window asked to come forward last, and the minimized windows asked to come back that
    // the display has not shown yet: the window manager gives such a window the focus only once
    // it is mapped again, after whatever was asked to come forward after it.
    QPointer<QQuickWindow> m_frontWindow;
    std::set<AppWindow> m_comingBack;
};

} // namespace brenlux
