#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "panels/toast/LibraryUndoToast.h"
#include "panels/CompanionPlacement.h"
#include "panels/PanelSide.h"
#include "panels/PanelToastState.h"
#include "panels/SidePanelController.h"
#include "panels/PanelErrors.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class LeftPanelToastWindow;

// What both side panels' toasts share: the small window under the open panel's bottom corner
// that shows one card at a time (an undo, the side's own offer, or the side's panel error),
// on screen from the panel's opening until it is hidden and placed after the panel's drawn
// outline. Each side says which undo and which offer it has; this class places the window,
// follows the panel's phase, runs the undo countdown, speaks new errors once and publishes the
// texts the card views read. Main thread only.
class SidePanelToastController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kindName NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorDestination READ errorDestination NOTIFY changed)
    Q_PROPERTY(brenlux::LibraryUndoToast* undoToast READ undoToast CONSTANT)
    Q_PROPERTY(brenlux::PanelToastState* toastState READ state CONSTANT)

public:
    ~SidePanelToastController() override;

    // Follows the side's panel: called once, right after construction.
    void attach(SidePanelController* panel);

    PanelSide side() const { return m_side; }
    LeftPanelToastWindow* window() const { return m_window.get(); }
    PanelToastState* state() const { return m_state; }
    PanelErrorAnnouncer& announcer() { return m_announcer; }
    CompanionPlacement* placement() const { return m_placement; }
    // The countdown of the undo card, running while an undo is shown.
    LibraryUndoToast* undoToast() const { return m_undoToast; }

    // What the content shows while the panel is shown, whether the window is on screen or not.
    std::optional<PanelNotificationKind> viewKind() const;
    // What is shown: only while the window is on screen and the panel is shown.
    std::optional<PanelNotificationKind> currentKind() const;
    // Whether a y-up point lies on the visible card.
    bool containsToastPoint(const QPointF& point) const;

    void panelPhaseChanged(SidePanelController::Phase phase);
    void setPanelShown(bool shown);
    void announceCurrentError();

    Q_INVOKABLE void undo();
    Q_INVOKABLE void openError();

Q_SIGNALS:
    void changed();

protected:
    struct UndoNotice {
        QUuid pendingID;
        QDateTime deadline;
        QString message;
        QString fullMessage;
        QString undoLabel;
    };

    // `panelHeight` is the height the panel content wants, as far as its window allows; `now`
    // is the clock the undo deadlines are counted on.
    SidePanelToastController(PanelSide side, PanelErrorPreviewModel* errors, std::function<double()> panelHeight,
                             std::function<bool()> reduceMotion, std::function<QDateTime()> now,
                             std::unique_ptr<LeftPanelToastWindow> window, Scheduler& scheduler, QObject* parent);

    // Whether the side's model is still there: without it nothing is shown.
    virtual bool hasModel() const = 0;
    // The undo the card offers now, if any: it comes before everything else.
    virtual std::optional<UndoNotice> undoNotice() const = 0;
    virtual void performUndo() = 0;
    // Whether the side's own offer (the last session, an update) is up, and its kind's name.
    virtual bool showsOffer() const = 0;
    virtual QString offerKindName() const = 0;

    // Call on every change of what the card shows. The update waits one turn, until every new
    // value is in place; `reposition` also moves the window (the panel's height may have changed).
    void noticeChange(bool reposition);

    bool reducesMotion() const { return m_reduceMotion && m_reduceMotion(); }

private:
    QString kindName() const;
    QString errorMessage() const;
    QString errorDestination() const;
    const std::optional<PanelErrorAlertContent>* errorContent() const;
    void updateUndoToast();
    // Once no card shows, the toast's window no longer carries what it spoke.
    void forgetSpokenText();

    PanelSide m_side;
    QPointer<PanelErrorPreviewModel> m_errors;
    std::function<double()> m_panelHeight;
    std::function<bool()> m_reduceMotion;
    std::unique_ptr<LeftPanelToastWindow> m_window;
    PanelToastState* m_state;
    LibraryUndoToast* m_undoToast;
    PanelErrorAnnouncer m_announcer;
    Scheduler& m_scheduler;
    QPointer<CompanionPlacement> m_placement;
    Subscription m_pendingChange;
    Subscription m_pendingMove;
    // An announcement is set on the window's content.
    bool m_hasSpokenText = false;
};

} // namespace brenlux
