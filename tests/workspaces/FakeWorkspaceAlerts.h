#pragma once

#include "core/SignalEmission.h"
#include "workspaces/WorkspacePrompts.h"

#include <QList>
#include <QObject>

#include <optional>

namespace brenlux::test {

// Questions recorded instead of shown. A modal question takes the next prepared answer at once
// (the second button when none is left); a sheet waits for `answerSheet` or `endSheet`.
class FakeWorkspaceAlerts final : public QObject, public WorkspaceAlertPresenting {
    Q_OBJECT

public:
    QList<WorkspaceAlert> modals;
    QList<WorkspaceAlert> sheets;
    QList<QWindow*> sheetWindows;
    QList<WorkspaceAlertAnswer> modalAnswers;
    bool isSheetUp = false;

    QCoro::Task<WorkspaceAlertAnswer> runModal(WorkspaceAlert alert) override
    {
        modals << alert;
        if (modalAnswers.isEmpty()) {
            co_return WorkspaceAlertAnswer {WorkspaceAlertAnswer::Button::second, {}, false};
        }
        co_return modalAnswers.takeFirst();
    }

    QCoro::Task<WorkspaceAlertAnswer> beginSheet(WorkspaceAlert alert, QWindow* window) override
    {
        sheets << alert;
        sheetWindows << window;
        isSheetUp = true;
        m_answer.reset();
        auto answered = nextEmission(this, &FakeWorkspaceAlerts::sheetAnswered);
        co_await answered;
        isSheetUp = false;
        co_return m_answer.value_or(WorkspaceAlertAnswer {});
    }

    void endSheet() override { answerSheet(WorkspaceAlertAnswer {}); }

    void answerSheet(WorkspaceAlertAnswer answer)
    {
        if (!isSheetUp) {
            return;
        }
        m_answer = answer;
        emit sheetAnswered();
    }

Q_SIGNALS:
    void sheetAnswered();

private:
    std::optional<WorkspaceAlertAnswer> m_answer;
};

} // namespace brenlux::test
