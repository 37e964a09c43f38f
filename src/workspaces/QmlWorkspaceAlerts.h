#pragma once

#include "workspaces/WorkspacePrompts.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

class QQmlEngine;

namespace brenlux {

// One question on screen: its window and, once given, its answer.
class WorkspaceAlertQuestion final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    std::unique_ptr<QQuickWindow> window;
    WorkspaceAlertAnswer answer;
    bool isFinished = false;
    void finish(WorkspaceAlertAnswer given);

public Q_SLOTS:
    // The content's answer: button 0 is the first.
    void take(int button, const QString& fieldText, bool suppressed);

Q_SIGNALS:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The workspace questions as the kit's dialog windows (KitAlert): a modal question in a window
// of its own for the whole application, activated; a sheet modal to its parent window and kept
// above it. Closing a question's window answers `ended`.
class QmlWorkspaceAlerts final : public WorkspaceAlertPresenting {
public:
    explicit QmlWorkspaceAlerts(QQmlEngine& engine);
    ~QmlWorkspaceAlerts() override;

    QCoro::Task<WorkspaceAlertAnswer> runModal(WorkspaceAlert alert) override;
    QCoro::Task<WorkspaceAlertAnswer> beginSheet(WorkspaceAlert alert, QWindow* window) override;
    void endSheet() override;

    // The window of the newest question still up (for tests and screenshots).
    QQuickWindow* currentWindow() const;

private:
    QCoro::Task<WorkspaceAlertAnswer> present(WorkspaceAlert alert, QWindow* parent);
    std::shared_ptr<WorkspaceAlertQuestion> makeQuestion(const WorkspaceAlert& alert, QWindow* parent);

    QPointer<QQmlEngine> m_engine;
    std::weak_ptr<WorkspaceAlertQuestion> m_sheet;
    std::weak_ptr<WorkspaceAlertQuestion> m_newest;
};

} // namespace brenlux
