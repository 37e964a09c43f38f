#include "left_panel/LeftPanelToastController.h"

#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelText.h"
#include "panels/CompanionWindowMover.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelGeometry.h"

namespace brenlux {

LeftPanelToastController::LeftPanelToastController(LeftPanelModel* model, PanelErrorPreviewModel* errors,
                                                   std::function<double()> panelHeight,
                                                   std::function<bool()> reduceMotion,
                                                   std::unique_ptr<LeftPanelToastWindow> window, Scheduler& scheduler,
                                                   QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_errors(errors)
    , m_panelHeight(std::move(panelHeight))
    , m_reduceMotion(std::move(reduceMotion))
    , m_window(std::move(window))
    , m_state(new PanelToastState(this))
    , m_scheduler(scheduler)
{
    QPointer<LeftPanelToastController> self(this);
    m_undoToast = new LibraryUndoToast(
        [self] {
            const SharedPinState* pins = self && self->m_model ? self->m_model->pins() : nullptr;
            return pins ? pins->now() : QDateTime::currentDateTimeUtc();
        },
        [self] { return self && self->m_reduceMotion && self->m_reduceMotion(); }, scheduler, this);
    m_undoToast->undo = [self] {
        if (self) {
            self->undo();
        }
    };
    m_undoToast->announce = [self](const QString& text) {
        if (self) {
            postAccessibilityAnnouncement(self->m_window->content().item(), text);
        }
    };
    if (m_model) {
        connect(m_model, &LeftPanelModel::changed, this, &LeftPanelToastController::modelChanged);
    }
    if (m_errors) {
        connect(m_errors, &PanelErrorPreviewModel::leftContentChanged, this, &LeftPanelToastController::modelChanged);
    }
    connect(m_state, &PanelToastState::changed, this, &LeftPanelToastController::changed);
    connect(this, &LeftPanelToastController::changed, this, &LeftPanelToastController::updateUndoToast);
}

void LeftPanelToastController::updateUndoToast()
{
    const auto kind = viewKind();
    const bool showsUndo = kind && std::holds_alternative<PanelNotificationUndo>(*kind);
    if (const auto notice = showsUndo ? undoNotice() : std::nullopt) {
        m_undoToast->setContent({notice->pendingID, notice->deadline, notice->message, notice->fullMessage,
                                 notice->undoLabel, LeftPanelToastWindow::kToastSize.width()});
    }
    m_undoToast->setShown(showsUndo);
}

LeftPanelToastController::~LeftPanelToastController() = default;

void LeftPanelToastController::attach(SidePanelController* panel)
{
    if (panel == nullptr || m_placement) {
        return;
    }
    QPointer<LeftPanelToastController> self(this);
    m_placement = new CompanionPlacement(m_window.get(), panel, CompanionPlacement::Presence::withPanel,
                                         [self](const CompanionPlacement::Anchor& anchor) -> std::optional<QRectF> {
                                             if (!self) {
                                                 return std::nullopt;
                                             }
                                             return frame(anchor, self->m_panelHeight ? self->m_panelHeight() : 0);
                                         },
                                         this);
    // Added after the placement's own observer, so the window is already on screen (or gone).
    panel->addPhaseObserver([self](SidePanelController::Phase phase) {
        if (self) {
            self->panelPhaseChanged(phase);
        }
    });
}

std::optional<QRectF> LeftPanelToastController::frame(const CompanionPlacement::Anchor& anchor, double panelHeight)
{
    return CompanionPlacement::toastFrame(anchor, panelHeight, PanelSide::left);
}

bool LeftPanelToastController::cardContains(const QRectF& windowFrame, const PanelNotificationKind& kind,
                                            const QPointF& point)
{
    return toastCardContains(windowFrame, kind, point);
}

std::optional<LeftPanelToastController::UndoNotice> LeftPanelToastController::undoNotice() const
{
    if (!m_model) {
        return std::nullopt;
    }
    if (const SharedHistory* history = m_model->history()) {
        if (const auto notice = history->recentsNotice()) {
            return UndoNotice {notice->pendingID, notice->deadline, notice->message, notice->fullMessage,
                               notice->undoLabel};
        }
    }
    if (const SharedPinState* pins = m_model->pins()) {
        if (const auto unpin = pins->pendingUnpinNotice()) {
            return UndoNotice {unpin->pendingID, unpin->deadline, leftPanelText("%1 unpinned").arg(unpin->shortName),
                               leftPanelText("%1 unpinned").arg(unpin->fullTitle),
                               leftPanelText("Undo unpinning %1").arg(unpin->fullTitle)};
        }
    }
    return std::nullopt;
}

std::optional<PanelNotificationKind> LeftPanelToastController::viewKind() const
{
    if (!m_state->isPanelShown() || !m_model) {
        return std::nullopt;
    }
    if (const auto notice = undoNotice()) {
        return PanelNotificationUndo {notice->pendingID};
    }
    if (m_model->sessionOffer()) {
        return PanelNotificationSessionOffer {};
    }
    if (m_errors && m_errors->leftContent()) {
        return PanelNotificationError {*m_errors->leftContent()};
    }
    return std::nullopt;
}

std::optional<PanelNotificationKind> LeftPanelToastController::currentKind() const
{
    if (!m_window->isVisible()) {
        return std::nullopt;
    }
    return viewKind();
}

bool LeftPanelToastController::isPointInToast(const QPointF& point) const
{
    const auto kind = currentKind();
    return kind && cardContains(windowFrame(m_window.get()), *kind, point);
}

void LeftPanelToastController::panelPhaseChanged(SidePanelController::Phase phase)
{
    setPanelShown(phase == SidePanelController::Phase::opened);
    announceCurrentError();
}

void LeftPanelToastController::setPanelShown(bool shown)
{
    m_state->set(shown, !(m_reduceMotion && m_reduceMotion()));
}

void LeftPanelToastController::announceCurrentError()
{
    const auto kind = currentKind();
    const auto* error = kind ? std::get_if<PanelNotificationError>(&*kind) : nullptr;
    m_announcer.announce(error ? std::optional(error->content) : std::nullopt);
}

void LeftPanelToastController::modelChanged()
{
    // One turn later, when every new value is in place.
    QPointer<LeftPanelToastController> self(this);
    m_pendingUpdate = m_scheduler.schedule(std::chrono::milliseconds(0), [self] {
        if (!self) {
            return;
        }
        if (self->m_placement) {
            self->m_placement->reposition();
        }
        self->announceCurrentError();
        emit self->changed();
    });
}

void LeftPanelToastController::undo()
{
    if (!m_model) {
        return;
    }
    if (SharedHistory* history = m_model->history()) {
        if (const auto notice = history->recentsNotice()) {
            history->undoRecentsAction(*notice);
            return;
        }
    }
    if (SharedPinState* pins = m_model->pins()) {
        if (const auto unpin = pins->pendingUnpinNotice()) {
            pins->undoUnpin(*unpin);
        }
    }
}

bool LeftPanelToastController::clearSessionOffer()
{
    if (!m_model || !m_model->sessionOffer()) {
        return false;
    }
    m_model->setSessionOffer(std::nullopt);
    return true;
}

void LeftPanelToastController::reopenSession()
{
    if (clearSessionOffer() && m_model->reopenSession) {
        m_model->reopenSession();
    }
}

void LeftPanelToastController::dismissSessionOffer()
{
    if (clearSessionOffer() && m_model->dismissSessionOffer) {
        m_model->dismissSessionOffer();
    }
}

void LeftPanelToastController::openError()
{
    if (m_errors) {
        m_errors->activateLeft();
    }
}

QString LeftPanelToastController::kindName() const
{
    const auto kind = viewKind();
    if (!kind) {
        return {};
    }
    if (std::holds_alternative<PanelNotificationUndo>(*kind)) {
        return QStringLiteral("undo");
    }
    return std::holds_alternative<PanelNotificationError>(*kind) ? QStringLiteral("error") : QStringLiteral("sessionOffer");
}

QString LeftPanelToastController::undoMessage() const
{
    const auto notice = undoNotice();
    return notice ? notice->message : QString();
}

QString LeftPanelToastController::undoFullMessage() const
{
    const auto notice = undoNotice();
    return notice ? notice->fullMessage : QString();
}

QString LeftPanelToastController::undoLabel() const
{
    const auto notice = undoNotice();
    return notice ? notice->undoLabel : QString();
}

QString LeftPanelToastController::undoID() const
{
    const auto notice = undoNotice();
    return notice ? notice->pendingID.toString(QUuid::WithoutBraces) : QString();
}

QDateTime LeftPanelToastController::undoDeadline() const
{
    const auto notice = undoNotice();
    return notice ? notice->deadline : QDateTime();
}

QString LeftPanelToastController::sessionOfferCounts() const
{
    return m_model && m_model->sessionOffer() ? m_model->sessionOffer()->countsText() : QString();
}

QString LeftPanelToastController::errorDestination() const
{
    return m_errors && m_errors->leftContent() && m_errors->leftContent()->destination
        ? toText(*m_errors->leftContent()->destination)
        : QString();
}

QString LeftPanelToastController::errorMessage() const
{
    return m_errors && m_errors->leftContent() ? m_errors->leftContent()->message : QString();
}

} // namespace brenlux
