#pragma once

#include "app/AppWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <set>

namespace brenlux {

class PanelDismissing;

// What the window coordinator needs of the presenter.
class AppWindowPresenting {
public:
    virtual ~AppWindowPresenting() = default;
    // Called with the window that the user (or the app) closed.
    std::function<void(AppWindow)> onClose;
    // Makes the window when needed, centres it, brings it forward and gives it the keyboard.
    virtual void showWindow(AppWindow window) = 0;
    // Brings an existing (possibly minimized) window forward without moving it.
    virtual void focusWindow(AppWindow window) = 0;
};

// What the rest of the app calls to open the settings and library windows. Remembers which
// are open, closes the side panels when one opens, and reports every change of the open set.
class WindowCoordinator final : public QObject {
    Q_OBJECT

public:
    // `presenter` must outlive the coordinator; `panels` may be null (nothing to dismiss).
    WindowCoordinator(AppWindowPresenting& presenter, PanelDismissing* panels, QObject* parent = nullptr);

    void open(AppWindow window, bool keepOnboarding = false);
    // An action that opens `window` while this coordinator exists (a model's closure).
    std::function<void()> opener(AppWindow window);
    void windowDidClose(AppWindow window);
    void setOpenWindows(std::set<AppWindow> windows);
    // Focuses the open windows, settings first, library last (so it ends in front); false
    // when none is open.
    bool bringOpenWindowsForward();

    const std::set<AppWindow>& openWindows() const { return m_openWindows; }
    void setPanels(PanelDismissing* panels) { m_panels = panels; }

    std::function<void(const std::set<AppWindow>&)> onOpenWindowsChange;

private:
    AppWindowPresenting& m_presenter;
    PanelDismissing* m_panels;
    std::set<AppWindow> m_openWindows;
};

} // namespace brenlux
