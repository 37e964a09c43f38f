#include "app/AppMenuCommands.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace brenlux {

AppMenuCommands::AppMenuCommands(QObject* parent)
    : QObject(parent)
{
    // Hiding the app minimizes its windows; it lives on in the tray.
    hide = [] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->type() == Qt::Window) {
                window->showMinimized();
            }
        }
    };
    quit = [] { QCoreApplication::quit(); };
}

const std::vector<AppMenuCommands::Entry>& AppMenuCommands::entries()
{
    static const std::vector<Entry> list {
        {Command::showSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {Command::hideApp, QKeySequence(Qt::CTRL | Qt::Key_H)},
        {Command::quitApp, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {Command::minimizeWindow, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {Command::closeWindow, QKeySequence(Qt::CTRL | Qt::Key_W)},
    };
    return list;
}

bool AppMenuCommands::validate(Command command) const
{
    if (!isAvailable || !isAvailable()) {
        return false;
    }
    if (command == Command::minimizeWindow || command == Command::closeWindow) {
        return appWindow && appWindow() != nullptr;
    }
    return true;
}

bool AppMenuCommands::perform(Command command)
{
    if (!validate(command)) {
        return false;
    }
    switch (command) {
    case Command::showSettings:
        openSettings();
        break;
    case Command::hideApp:
        hide();
        break;
    case Command::quitApp:
        quit();
        break;
    case Command::minimizeWindow:
        if (QWindow* window = appWindow()) {
            window->showMinimized();
        }
        break;
    case Command::closeWindow:
        if (QWindow* window = appWindow()) {
            window->close();
        }
        break;
    }
    return true;
}

std::optional<AppMenuCommands::Command> AppMenuCommands::commandFor(QKeyCombination keys)
{
    const QKeySequence pressed(keys);
    for (const Entry& entry : entries()) {
        if (entry.keys == pressed) {
            return entry.command;
        }
    }
    return std::nullopt;
}

void AppMenuCommands::install(QWindow* window)
{
    if (window != nullptr) {
        window->installEventFilter(this);
    }
}

bool AppMenuCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Taken at the window, before its items see the key. A widget-less window gets nothing from
    // the application's shortcut map under QApplication, so the keys are matched here.
    if (event->type() != QEvent::KeyPress || qobject_cast<QWindow*>(watched) == nullptr) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) {
        return false;
    }
    const auto command = commandFor(key->keyCombination());
    return command && perform(*command);
}

} // namespace brenlux
