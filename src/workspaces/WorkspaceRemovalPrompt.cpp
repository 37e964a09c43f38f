#include "workspaces/WorkspaceRemovalPrompt.h"

#include "library/LibraryModel.h"
#include "workspaces/WorkspaceText.h"

namespace brenlux {

WorkspaceRemovalPrompt::WorkspaceRemovalPrompt(LibraryModel& model, std::function<bool()> reduceMotion,
                                               std::shared_ptr<WorkspaceAlertPresenting> alerts, QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_reduceMotion(std::move(reduceMotion))
    , m_alerts(std::move(alerts))
{
    m_pendingObservation = Subscription(
        connect(&model, &LibraryModel::changed, this, &WorkspaceRemovalPrompt::pendingRemovalChanged));
}

WorkspaceRemovalPrompt::~WorkspaceRemovalPrompt() = default;

WorkspaceAlert WorkspaceRemovalPrompt::sheetAlert(const QString& itemName)
{
    WorkspaceAlert alert;
    alert.message = workspaceText("Remove \u201C%1\u201D from this workspace?").arg(itemName);
    alert.informativeText = workspaceText(
        "This removes the item from your workspace draft. It does not close the app or tab. Save Changes applies the change.");
    alert.firstButton = workspaceText("Remove");
    alert.firstIsDestructive = true;
    alert.secondButton = workspaceText("Cancel");
    alert.suppressionTitle = workspaceText("Don\u2019t ask again");
    return alert;
}

void WorkspaceRemovalPrompt::animate(const std::function<void()>& change)
{
    if ((m_reduceMotion && m_reduceMotion()) || !m_model) {
        change();
    } else {
        m_model->animateChange(change);
    }
}

void WorkspaceRemovalPrompt::requestRemoval(const WorkspaceEditItem& item, std::function<void(Outcome)> completion)
{
    if (m_isAsking || !m_model) {
        return;
    }
    if (!m_model->confirmsWorkspaceItemRemoval()) {
        animate([this, &item] {
            if (item.kind == WorkspaceEditItem::Kind::app) {
                m_model->removeDraftApp(item.id);
            } else {
                m_model->removeDraftTab(item.id);
            }
        });
        if (completion) {
            completion(Outcome::removed);
        }
        return;
    }
    if (!window || !m_alerts) {
        return;
    }
    const std::optional<LibraryPendingRemoval> record = m_model->requestItemRemoval(item);
    if (!record) {
        return;
    }
    ask(*record, std::move(completion));
}

QCoro::Task<> WorkspaceRemovalPrompt::ask(LibraryPendingRemoval record, std::function<void(Outcome)> completion)
{
    QPointer<WorkspaceRemovalPrompt> self(this);
    m_isAsking = true;
    auto asked = m_alerts->beginSheet(sheetAlert(record.name), window.data());
    const WorkspaceAlertAnswer answer = co_await asked;
    if (!self) {
        co_return;
    }
    m_isAsking = false;
    if (!m_model) {
        co_return;
    }
    switch (answer.button) {
    case WorkspaceAlertAnswer::Button::second:
        if (m_model->resolveItemRemoval(record, false, false) && completion) {
            completion(Outcome::cancelled);
        }
        break;
    case WorkspaceAlertAnswer::Button::first: {
        bool resolved = false;
        animate([&] { resolved = m_model->resolveItemRemoval(record, true, answer.suppressed); });
        if (resolved && completion) {
            completion(Outcome::removed);
        }
        break;
    }
    case WorkspaceAlertAnswer::Button::ended: m_model->resolveItemRemoval(record, false, false); break;
    }
}

void WorkspaceRemovalPrompt::pendingRemovalChanged()
{
    if (m_isAsking && m_model && !m_model->pendingRemoval() && m_alerts) {
        m_alerts->endSheet();
    }
}

} // namespace brenlux
