#include "app/AppMenuCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QShortcut>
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

void AppMenuCommands::install(QWindow* window)
{
    for (const Entry& entry : entries()) {
        auto* shortcut = new QShortcut(entry.keys, window);
        const Command command = entry.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { perform(command); });
    }
}

} // namespace brenlux
