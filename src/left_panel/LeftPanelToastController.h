#pragma once

#include "core/Scheduler.h"
#include "library/window/LibraryUndoToast.h"
#include "panels/CompanionPlacement.h"
#include "panels/PanelToastState.h"
#include "panels/SidePanelController.h"
#include "ui/PanelErrors.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class LeftPanelModel;
class LeftPanelToastWindow;

// The small window beside the bottom-left of the open left panel: one message at a time (an
// undo of a recents change or of an unpin, the offer of the last session, or a panel error),
// on screen from the panel's opening until it is hidden, following the panel's drawn outline.
// The views read the controller's published texts and call undo(), reopenSession(),
// dismissSessionOffer() and openError(). Main thread only.
class LeftPanelToastController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kindName NOTIFY changed)
    Q_PROPERTY(QString undoMessage READ undoMessage NOTIFY changed)
    Q_PROPERTY(QString undoFullMessage READ undoFullMessage NOTIFY changed)
    Q_PROPERTY(QString undoLabel READ undoLabel NOTIFY changed)
    Q_PROPERTY(QString undoID READ undoID NOTIFY changed)
    Q_PROPERTY(QDateTime undoDeadline READ undoDeadline NOTIFY changed)
    Q_PROPERTY(QString sessionOfferCounts READ sessionOfferCounts NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorDestination READ errorDestination NOTIFY changed)
    Q_PROPERTY(brenlux::LibraryUndoToast* undoToast READ undoToast CONSTANT)
    Q_PROPERTY(brenlux::PanelToastState* toastState READ state CONSTANT)

public:
    // The card heights: the undo card leaves the window's bottom free for clicks below.
    static constexpr double kUndoCardHeight = 71;
    static constexpr double kCardHeight = 84;
    static constexpr double kCardRadius = 24;

    // `panelHeight` is the height the panel content wants (the smaller of the display's
    // preferred height and the panel window's).
    LeftPanelToastController(LeftPanelModel* model, PanelErrorPreviewModel* errors, std::function<double()> panelHeight,
                             std::function<bool()> reduceMotion, std::unique_ptr<LeftPanelToastWindow> window,
                             Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~LeftPanelToastController() override;

    // The view to load into the window, with this controller as its "toast".
    static QUrl viewUrl() { return QUrl(QStringLiteral("qrc:/left_panel/toast/LeftPanelToastView.qml")); }

    // Follows the left panel: called once, right after construction.
    void attach(SidePanelController* panel);

    LeftPanelToastWindow* window() const { return m_window.get(); }
    PanelToastState* state() const { return m_state; }
    PanelErrorAnnouncer& announcer() { return m_announcer; }
    CompanionPlacement* placement() const { return m_placement; }
    // The countdown of the undo card, running while an undo is shown.
    LibraryUndoToast* undoToast() const { return m_undoToast; }

    // The toast's frame (y-up points) for where the panel is: 52 points under the bottom of the
    // panel's outline (centred in its window), 16 in from its left, inside the usable area.
    static std::optional<QRectF> frame(const CompanionPlacement::Anchor& anchor, double panelHeight);
    // Whether a point (y-up) lies on the rounded card of a kind in a window frame.
    static bool cardContains(const QRectF& windowFrame, const PanelNotificationKind& kind, const QPointF& point);

    // What the content shows while the panel is shown, whether the window is on screen or not.
    std::optional<PanelNotificationKind> viewKind() const;
    // What is shown: only while the window is on screen and the panel is shown.
    std::optional<PanelNotificationKind> currentKind() const;
    bool isPointInToast(const QPointF& point) const;

    void panelPhaseChanged(SidePanelController::Phase phase);
    void setPanelShown(bool shown);
    void announceCurrentError();

    Q_INVOKABLE void undo();
    Q_INVOKABLE void reopenSession();
    Q_INVOKABLE void dismissSessionOffer();
    Q_INVOKABLE void openError();

Q_SIGNALS:
    void changed();

private:
    struct UndoNotice {
        QUuid pendingID;
        QDateTime deadline;
        QString message;
        QString fullMessage;
        QString undoLabel;
    };
    std::optional<UndoNotice> undoNotice() const;
    QString kindName() const;
    QString undoMessage() const;
    QString undoFullMessage() const;
    QString undoLabel() const;
    QString undoID() const;
    QDateTime undoDeadline() const;
    QString sessionOfferCounts() const;
    QString errorMessage() const;
    QString errorDestination() const;
    void updateUndoToast();
    void modelChanged();
    bool clearSessionOffer();

    QPointer<LeftPanelModel> m_model;
    QPointer<PanelErrorPreviewModel> m_errors;
    std::function<double()> m_panelHeight;
    std::function<bool()> m_reduceMotion;
    std::unique_ptr<LeftPanelToastWindow> m_window;
    PanelToastState* m_state;
    LibraryUndoToast* m_undoToast;
    PanelErrorAnnouncer m_announcer;
    Scheduler& m_scheduler;
    QPointer<CompanionPlacement> m_placement;
    Subscription m_pendingUpdate;
    Subscription m_pendingAnnouncement;
};

} // namespace brenlux
