#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "library/window/LibraryUndoToast.h"
#include "panels/CompanionPlacement.h"
#include "panels/PanelToastState.h"
#include "panels/SidePanelController.h"
#include "ui/PanelErrors.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class LeftPanelToastWindow;
class RightPanelModel;
struct UpdateCardState;

// The small window at the bottom of the open right panel, 16 points in from its right edge:
// one card at a time, the undo of the newest widget removal, else the update offer, else the
// right panel's error. On screen from the panel's opening until it is hidden, following the
// panel's drawn outline; clicks pass through everywhere but the card. New errors are spoken
// once. The view reads the published texts and calls undo(), installUpdate(),
// dismissUpdate() and openError(). Main thread only.
class RightPanelToastController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kindName NOTIFY changed)
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY changed)
    Q_PROPERTY(QString updateDetail READ updateDetail NOTIFY changed)
    Q_PROPERTY(bool updateOffersChoice READ updateOffersChoice NOTIFY changed)
    Q_PROPERTY(double updateProgress READ updateProgress NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorDestination READ errorDestination NOTIFY changed)
    Q_PROPERTY(brenlux::LibraryUndoToast* undoToast READ undoToast CONSTANT)
    Q_PROPERTY(brenlux::PanelToastState* toastState READ state CONSTANT)

public:
    // `panelHeight` is the height the panel content wants, as far as its window allows.
    RightPanelToastController(RightPanelModel* model, PanelErrorPreviewModel* errors, std::function<double()> panelHeight,
                              std::function<bool()> reduceMotion, std::unique_ptr<LeftPanelToastWindow> window,
                              Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~RightPanelToastController() override;

    // The view to load into the window, with this controller as its "toast".
    static QUrl viewUrl() { return QUrl(QStringLiteral("qrc:/right_panel/toast/RightPanelToastView.qml")); }

    // Follows the right panel: called once, right after construction.
    void attach(SidePanelController* panel);

    LeftPanelToastWindow* window() const { return m_window.get(); }
    PanelToastState* state() const { return m_state; }
    PanelErrorAnnouncer& announcer() { return m_announcer; }
    CompanionPlacement* placement() const { return m_placement; }
    LibraryUndoToast* undoToast() const { return m_undoToast; }

    // The toast's frame (y-up points): 52 points under the bottom of the panel's outline,
    // 16 in from the panel's right edge, inside the usable area.
    static std::optional<QRectF> toastFrame(const CompanionPlacement::Anchor& anchor, double panelHeight);

    // The update offer's texts.
    static QString updateTitle(const UpdateCardState& card);
    static QString updateDetail(const UpdateCardState& card);

    // What the content shows while the panel is shown, whether the window is on screen or not.
    std::optional<PanelNotificationKind> viewKind() const;
    // What is shown: only while the window is on screen and the panel is shown.
    std::optional<PanelNotificationKind> currentNotification() const;
    // Whether a y-up point lies on the visible card.
    bool containsToastPoint(const QPointF& point) const;

    void panelPhaseChanged(SidePanelController::Phase phase);
    void setPanelShown(bool shown);

    Q_INVOKABLE void undo();
    Q_INVOKABLE void installUpdate();
    Q_INVOKABLE void dismissUpdate();
    Q_INVOKABLE void openError();

Q_SIGNALS:
    void changed();

private:
    void announce();
    void changeNoticed(bool reposition);
    void updateUndoToast();
    QString kindName() const;
    QString updateTitle() const;
    QString updateDetail() const;
    bool updateOffersChoice() const;
    double updateProgress() const;
    QString errorMessage() const;
    QString errorDestination() const;

    QPointer<RightPanelModel> m_model;
    QPointer<PanelErrorPreviewModel> m_errors;
    std::function<double()> m_panelHeight;
    std::function<bool()> m_reduceMotion;
    std::unique_ptr<LeftPanelToastWindow> m_window;
    PanelToastState* m_state;
    LibraryUndoToast* m_undoToast;
    PanelErrorAnnouncer m_announcer;
    Scheduler& m_scheduler;
    QPointer<CompanionPlacement> m_placement;
    Subscription m_pendingModelChange;
    Subscription m_pendingErrorChange;
};

} // namespace brenlux
