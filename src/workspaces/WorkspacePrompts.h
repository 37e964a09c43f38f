#pragma once

#include <QCoro/QCoroTask>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QQuickItem;
class QWindow;

namespace brenlux {

namespace WorkspaceMenu {
// What the workspace options menu reports.
enum class Choice { rename, remove };
} // namespace WorkspaceMenu

// The options menu of a saved workspace: "Rename…", a separator, "Remove Workspace". Choosing
// an entry calls `choose` with it.
std::unique_ptr<QMenu> workspaceOptionsMenu(std::function<void(WorkspaceMenu::Choice)> choose);

// One question: a message, an optional explanation, two buttons, and optionally a text field
// and a "don't ask again" check box.
struct WorkspaceAlert {
    QString message;
    QString informativeText;
    QString firstButton;
    bool firstIsDestructive = false;
    QString secondButton;
    // A text field holding this text, with the keyboard focus.
    std::optional<QString> fieldText;
    // A check box with this title, unchecked.
    std::optional<QString> suppressionTitle;
    bool operator==(const WorkspaceAlert&) const = default;
};

struct WorkspaceAlertAnswer {
    // `ended`: the question was taken down from outside (endSheet) or its window closed.
    enum class Button { first, second, ended };
    Button button = Button::ended;
    QString fieldText;
    bool suppressed = false;
    bool operator==(const WorkspaceAlertAnswer&) const = default;
};

// Shows the workspace questions. Escape answers the second button.
class WorkspaceAlertPresenting {
public:
    virtual ~WorkspaceAlertPresenting() = default;
    // A question for the whole application, in an activated window of its own.
    virtual QCoro::Task<WorkspaceAlertAnswer> runModal(WorkspaceAlert alert) = 0;
    // A question on `window` (blocking only that window); at most one at a time.
    virtual QCoro::Task<WorkspaceAlertAnswer> beginSheet(WorkspaceAlert alert, QWindow* window) = 0;
    // Takes the sheet down: its question answers `ended`.
    virtual void endSheet() = 0;
};

// The rename prompt's result for an answer: the text trimmed, when the first button was chosen,
// the text is not blank and differs from the current name.
std::optional<QString> renamedWorkspaceName(const WorkspaceAlertAnswer& answer, const QString& currentName);
WorkspaceAlert renamePromptAlert(const QString& currentName);
WorkspaceAlert removalConfirmationAlert(const QString& name);

// The modal rename prompt: the new name, or none.
QCoro::Task<std::optional<QString>> promptWorkspaceRename(std::shared_ptr<WorkspaceAlertPresenting> alerts,
                                                          QString currentName);
// The modal removal confirmation: true to remove.
QCoro::Task<bool> confirmWorkspaceRemoval(std::shared_ptr<WorkspaceAlertPresenting> alerts, QString name);

// How the left panel's workspace header shows its menu and asks its questions: set once by the
// app (tests put their own in).
struct WorkspaceOptionsEnvironment {
    std::shared_ptr<WorkspaceAlertPresenting> alerts;
    // Shows the menu with its top-left corner at the point and returns when it has closed.
    std::function<void(QMenu&, QPoint)> runMenu;
};
WorkspaceOptionsEnvironment& workspaceOptionsEnvironment();

// A saved workspace's options, in the environment above: the menu under `anchor` (right edges
// aligned, 4 points below), then the removal question or the rename prompt for `name`; `remove`
// runs when the removal is confirmed, `rename` with a new name that was given.
void showWorkspaceOptions(QQuickItem& anchor, const QString& name, std::function<void()> remove,
                          std::function<void(const QString&)> rename);

} // namespace brenlux
