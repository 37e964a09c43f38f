#include "app/MenuCommandsWiring.h"

#include "app/AppMenuCommands.h"
#include "app/AppWindowPresenter.h"
#include "app/DockPresence.h"
#include "app/WindowCoordinator.h"
#include "preferences/SettingsModel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

namespace brenlux {

namespace {

std::function<void()> openSettingsAction(WindowCoordinator& windows)
{
    QPointer<WindowCoordinator> weak(&windows);
    return [weak] {
        if (weak) {
            weak->open(AppWindow::settings, false);
        }
    };
}

} // namespace

void installMenuCommands(AppMenuCommands& commands, AppWindowPresenter& presenter)
{
    QPointer<AppMenuCommands> weak(&commands);
    presenter.onWindowMade = [weak](AppWindow, QQuickWindow* window) {
        if (weak) {
            weak->install(window);
        }
    };
}

void wireMenuCommands(AppMenuCommands& commands, DockPresence& presence, WindowCoordinator& windows,
                      const AppWindowPresenter& presenter)
{
    QPointer<DockPresence> weakPresence(&presence);
    commands.isAvailable = [weakPresence] { return weakPresence ? weakPresence->isShown() : false; };
    commands.openSettings = openSettingsAction(windows);
    QPointer<const AppWindowPresenter> weakPresenter(&presenter);
    commands.appWindow = [weakPresenter]() -> QWindow* {
        QWindow* focused = QGuiApplication::focusWindow();
        if (weakPresenter && focused != nullptr && weakPresenter->windowKind(focused)) {
            return focused;
        }
        return nullptr;
    };
}

std::function<void()> reopenSettingsAction(SettingsModel& settings, WindowCoordinator& windows)
{
    QPointer<SettingsModel> weakSettings(&settings);
    return [weakSettings, open = openSettingsAction(windows)] {
        if (weakSettings && !weakSettings->general().showMenuBarIcon) {
            weakSettings->setSelectedPage(SettingsPage::general);
        }
        open();
    };
}

std::function<bool()> bringOpenWindowsForwardAction(WindowCoordinator& windows)
{
    QPointer<WindowCoordinator> weak(&windows);
    return [weak] { return weak ? weak->bringOpenWindowsForward() : false; };
}

} // namespace brenlux
