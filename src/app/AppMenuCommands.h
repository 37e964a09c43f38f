#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QWindow;

namespace brenlux {

// The app's own commands (Settings, Hide, Quit, Minimize, Close) as Ctrl shortcuts on the
// settings and library windows. They act only while the app shows such a window; Minimize
// and Close act on the app window that has the keyboard.
class AppMenuCommands final : public QObject {
    Q_OBJECT

public:
    enum class Command { showSettings, hideApp, quitApp, minimizeWindow, closeWindow };

    explicit AppMenuCommands(QObject* parent = nullptr);

    std::function<bool()> isAvailable = [] { return false; };
    std::function<void()> openSettings = [] { };
    std::function<void()> hide;
    std::function<void()> quit;
    std::function<QWindow*()> appWindow = [] { return static_cast<QWindow*>(nullptr); };

    // Whether the command may run now.
    bool validate(Command command) const;
    // Runs the command when it is valid; answers whether it ran.
    bool perform(Command command);

    // Adds the commands' shortcuts to a window: a key press there that matches one runs it
    // when valid, and is then taken.
    void install(QWindow* window);
    // The command whose shortcut these keys are.
    static std::optional<Command> commandFor(QKeyCombination keys);

    struct Entry {
        Command command;
        QKeySequence keys;
    };
    static const std::vector<Entry>& entries();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace brenlux
