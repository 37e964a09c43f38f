#include "workspaces/WorkspacePrompts.h"

#include "ui/ItemContextMenu.h"
#include "workspaces/WorkspaceText.h"

#include <QMenu>
#include <QQuickItem>

namespace brenlux {

std::unique_ptr<QMenu> workspaceOptionsMenu(std::function<void(WorkspaceMenu::Choice)> choose)
{
    const auto entry = [choose](const char* title, WorkspaceMenu::Choice choice) {
        return ItemContextMenu::Entry {workspaceText(title), true, [choose, choice] {
                                           if (choose) {
                                               choose(choice);
                                           }
                                       },
                                       QIcon()};
    };
    return ItemContextMenu::makeMenu({entry("Rename\u2026", WorkspaceMenu::Choice::rename), std::nullopt,
                                      entry("Remove Workspace", WorkspaceMenu::Choice::remove)});
}

std::optional<QString> renamedWorkspaceName(const WorkspaceAlertAnswer& answer, const QString& currentName)
{
    if (answer.button != WorkspaceAlertAnswer::Button::first) {
        return std::nullopt;
    }
    const QString name = answer.fieldText.trimmed();
    if (name.isEmpty() || name == currentName) {
        return std::nullopt;
    }
    return name;
}

WorkspaceAlert renamePromptAlert(const QString& currentName)
{
    WorkspaceAlert alert;
    alert.message = workspaceText("Rename Workspace");
    alert.firstButton = workspaceText("Rename");
    alert.secondButton = workspaceText("Cancel");
    alert.fieldText = currentName;
    return alert;
}

WorkspaceAlert removalConfirmationAlert(const QString& name)
{
    WorkspaceAlert alert;
    alert.message = workspaceText("Remove \u201C%1\u201D?").arg(name);
    alert.informativeText = workspaceText("The workspace is removed from Brenlux. Its apps aren't affected.");
    alert.firstButton = workspaceText("Remove");
    alert.firstIsDestructive = true;
    alert.secondButton = workspaceText("Cancel");
    return alert;
}

QCoro::Task<std::optional<QString>> promptWorkspaceRename(std::shared_ptr<WorkspaceAlertPresenting> alerts,
                                                          QString currentName)
{
    if (!alerts) {
        co_return std::nullopt;
    }
    auto asked = alerts->runModal(renamePromptAlert(currentName));
    const WorkspaceAlertAnswer answer = co_await asked;
    co_return renamedWorkspaceName(answer, currentName);
}

QCoro::Task<bool> confirmWorkspaceRemoval(std::shared_ptr<WorkspaceAlertPresenting> alerts, QString name)
{
    if (!alerts) {
        co_return false;
    }
    auto asked = alerts->runModal(removalConfirmationAlert(name));
    const WorkspaceAlertAnswer answer = co_await asked;
    co_return answer.button == WorkspaceAlertAnswer::Button::first;
}

namespace {

// What the options menu's choice leads to, once the menu has closed.
QCoro::Task<> followWorkspaceChoice(std::shared_ptr<WorkspaceAlertPresenting> alerts, QString name,
                                    WorkspaceMenu::Choice choice, std::function<void()> remove,
                                    std::function<void(const QString&)> rename)
{
    if (choice == WorkspaceMenu::Choice::remove) {
        auto asked = confirmWorkspaceRemoval(alerts, name);
        if (co_await asked && remove) {
            remove();
        }
        co_return;
    }
    auto asked = promptWorkspaceRename(alerts, name);
    const std::optional<QString> newName = co_await asked;
    if (newName && rename) {
        rename(*newName);
    }
}

} // namespace

WorkspaceOptionsEnvironment& workspaceOptionsEnvironment()
{
    static WorkspaceOptionsEnvironment environment {nullptr, [](QMenu& menu, QPoint at) { menu.exec(at); }};
    return environment;
}

void showWorkspaceOptions(QQuickItem& anchor, const QString& name, std::function<void()> remove,
                          std::function<void(const QString&)> rename)
{
    auto choice = std::make_shared<std::optional<WorkspaceMenu::Choice>>();
    const std::unique_ptr<QMenu> menu = workspaceOptionsMenu([choice](WorkspaceMenu::Choice chosen) { *choice = chosen; });
    menu->ensurePolished();
    const WorkspaceOptionsEnvironment& environment = workspaceOptionsEnvironment();
    if (environment.runMenu) {
        environment.runMenu(*menu, ItemContextMenu::pointBelow(anchor, menu->sizeHint().width()));
    }
    if (*choice) {
        followWorkspaceChoice(environment.alerts, name, **choice, std::move(remove), std::move(rename));
    }
}

} // namespace brenlux
