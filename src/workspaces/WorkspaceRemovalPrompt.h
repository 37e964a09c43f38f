#pragma once

#include "core/Subscription.h"
#include "library/LibraryTypes.h"
#include "workspaces/WorkspacePrompts.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

namespace brenlux {

class LibraryModel;

// Asks, as a sheet on the library window, before an app or a tab leaves the workspace draft,
// and offers "Don’t ask again" (for the rest of the run). One question at a time; the library
// dropping its pending removal (the draft closed, say) takes the sheet down unanswered.
class WorkspaceRemovalPrompt final : public QObject {
    Q_OBJECT

public:
    enum class Outcome { removed, cancelled };

    WorkspaceRemovalPrompt(LibraryModel& model, std::function<bool()> reduceMotion,
                           std::shared_ptr<WorkspaceAlertPresenting> alerts, QObject* parent = nullptr);
    ~WorkspaceRemovalPrompt() override;

    // The window the sheet goes on: the library window, set whenever it is made.
    QPointer<QWindow> window;

    // Removes the item from the draft, asking first while the library wants confirmation.
    // `completion` hears `removed` or `cancelled`; it is not called when a question is already
    // up, without a window, when the library refuses the request, or when the sheet is taken
    // down from outside.
    void requestRemoval(const WorkspaceEditItem& item, std::function<void(Outcome)> completion);
    bool isAsking() const { return m_isAsking; }

    static WorkspaceAlert sheetAlert(const QString& itemName);

private:
    QCoro::Task<> ask(LibraryPendingRemoval record, std::function<void(Outcome)> completion);
    void animate(const std::function<void()>& change);
    void pendingRemovalChanged();

    QPointer<LibraryModel> m_model;
    std::function<bool()> m_reduceMotion;
    std::shared_ptr<WorkspaceAlertPresenting> m_alerts;
    bool m_isAsking = false;
    Subscription m_pendingObservation;
};

} // namespace brenlux
