#include "app/WindowCoordinator.h"

#include "panels/PanelCoordinator.h"

#include <QCoreApplication>
#include <QPointer>

namespace brenlux {

QString windowTitle(AppWindow window)
{
    switch (window) {
    case AppWindow::settings:
        return QCoreApplication::translate("AppWindow", "Settings");
    case AppWindow::library:
        return QCoreApplication::translate("AppWindow", "Library");
    }
    return {};
}

QString toText(AppWindow window)
{
    return window == AppWindow::settings ? QStringLiteral("settings") : QStringLiteral("library");
}

WindowCoordinator::WindowCoordinator(AppWindowPresenting& presenter, PanelDismissing* panels, QObject* parent)
    : QObject(parent)
    , m_presenter(presenter)
    , m_panels(panels)
{
    QPointer<WindowCoordinator> self(this);
    m_presenter.onClose = [self](AppWindow window) {
        if (self) {
            self->windowDidClose(window);
        }
    };
}

std::function<void()> WindowCoordinator::opener(AppWindow window)
{
    return [weak = QPointer<WindowCoordinator>(this), window] {
        if (weak) {
            weak->open(window, false);
        }
    };
}

void WindowCoordinator::open(AppWindow window, bool keepOnboarding)
{
    if (m_openWindows.contains(window)) {
        m_presenter.focusWindow(window);
        return;
    }
    auto windows = m_openWindows;
    windows.insert(window);
    setOpenWindows(std::move(windows));
    m_presenter.showWindow(window);
    if (m_panels != nullptr) {
        m_panels->closeSidePanels();
        if (!keepOnboarding) {
            m_panels->dismissOnboarding(std::nullopt);
        }
    }
}

void WindowCoordinator::windowDidClose(AppWindow window)
{
    auto windows = m_openWindows;
    windows.erase(window);
    setOpenWindows(std::move(windows));
}

void WindowCoordinator::setOpenWindows(std::set<AppWindow> windows)
{
    if (windows == m_openWindows) {
        return;
    }
    m_openWindows = std::move(windows);
    if (onOpenWindowsChange) {
        onOpenWindowsChange(m_openWindows);
    }
}

bool WindowCoordinator::bringOpenWindowsForward()
{
    if (m_openWindows.empty()) {
        return false;
    }
    for (const AppWindow window : kAllAppWindows) {
        if (m_openWindows.contains(window)) {
            m_presenter.focusWindow(window);
        }
    }
    return true;
}

} // namespace brenlux
