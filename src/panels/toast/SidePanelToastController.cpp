#include "panels/toast/SidePanelToastController.h"

#include "panels/CompanionWindowMover.h"
#include "panels/LeftPanelToastWindow.h"

namespace brenlux {

SidePanelToastController::SidePanelToastController(PanelSide side, PanelErrorPreviewModel* errors,
                                                   std::function<double()> panelHeight,
                                                   std::function<bool()> reduceMotion, std::function<QDateTime()> now,
                                                   std::unique_ptr<LeftPanelToastWindow> window, Scheduler& scheduler,
                                                   QObject* parent)
    : QObject(parent)
    , m_side(side)
    , m_errors(errors)
    , m_panelHeight(std::move(panelHeight))
    , m_reduceMotion(std::move(reduceMotion))
    , m_window(std::move(window))
    , m_state(new PanelToastState(this))
    , m_scheduler(scheduler)
{
    QPointer<SidePanelToastController> self(this);
    m_undoToast = new LibraryUndoToast(
        [now = std::move(now)] { return now ? now() : QDateTime::currentDateTimeUtc(); },
        [self] { return self && self->reducesMotion(); }, scheduler, this);
    m_undoToast->undo = [self] {
        if (self) {
            self->undo();
        }
    };
    m_undoToast->announce = [self](const QString& spoken) {
        if (self) {
            postAccessibilityAnnouncement(self->m_window->content().item(), spoken);
            self->m_hasSpokenText = true;
        }
    };
    if (m_errors) {
        connect(m_errors, side == PanelSide::left ? &PanelErrorPreviewModel::leftContentChanged
                                                  : &PanelErrorPreviewModel::rightContentChanged,
                this, [this] { noticeChange(false); });
    }
    connect(m_state, &PanelToastState::changed, this, &SidePanelToastController::changed);
    connect(this, &SidePanelToastController::changed, this, &SidePanelToastController::updateUndoToast);
    connect(this, &SidePanelToastController::changed, this, &SidePanelToastController::forgetSpokenText);
}

SidePanelToastController::~SidePanelToastController() = default;

void SidePanelToastController::attach(SidePanelController* panel)
{
    if (panel == nullptr || m_placement) {
        return;
    }
    QPointer<SidePanelToastController> self(this);
    const PanelSide side = m_side;
    m_placement = new CompanionPlacement(
        m_window.get(), panel, CompanionPlacement::Presence::withPanel,
        [self, side](const CompanionPlacement::Anchor& anchor) -> std::optional<QRectF> {
            if (!self) {
                return std::nullopt;
            }
            return CompanionPlacement::toastFrame(anchor, self->m_panelHeight ? self->m_panelHeight() : 0, side);
        },
        this);
    // Added after the placement's own observer, so the window is already on screen (or gone).
    panel->addPhaseObserver([self](SidePanelController::Phase phase) {
        if (self) {
            self->panelPhaseChanged(phase);
        }
    });
}

const std::optional<PanelErrorAlertContent>* SidePanelToastController::errorContent() const
{
    if (!m_errors) {
        return nullptr;
    }
    return m_side == PanelSide::left ? &m_errors->leftContent() : &m_errors->rightContent();
}

std::optional<PanelNotificationKind> SidePanelToastController::viewKind() const
{
    if (!m_state->isPanelShown() || !hasModel()) {
        return std::nullopt;
    }
    if (const auto notice = undoNotice()) {
        return PanelNotificationUndo {notice->pendingID};
    }
    if (showsOffer()) {
        return PanelNotificationSessionOffer {};
    }
    if (const auto* error = errorContent(); error && *error) {
        return PanelNotificationError {**error};
    }
    return std::nullopt;
}

std::optional<PanelNotificationKind> SidePanelToastController::currentKind() const
{
    if (!m_window->isVisible()) {
        return std::nullopt;
    }
    return viewKind();
}

bool SidePanelToastController::containsToastPoint(const QPointF& point) const
{
    const auto kind = currentKind();
    return kind && toastCardContains(windowFrame(m_window.get()), *kind, point);
}

void SidePanelToastController::panelPhaseChanged(SidePanelController::Phase phase)
{
    setPanelShown(phase == SidePanelController::Phase::opened);
    announceCurrentError();
}

void SidePanelToastController::setPanelShown(bool shown)
{
    m_state->set(shown, !reducesMotion());
}

void SidePanelToastController::announceCurrentError()
{
    const auto kind = currentKind();
    const auto* error = kind ? std::get_if<PanelNotificationError>(&*kind) : nullptr;
    m_announcer.announce(error ? std::optional(error->content) : std::nullopt);
}

void SidePanelToastController::noticeChange(bool reposition)
{
    QPointer<SidePanelToastController> self(this);
    Subscription& pending = reposition ? m_pendingMove : m_pendingChange;
    pending = m_scheduler.schedule(std::chrono::milliseconds(0), [self, reposition] {
        if (!self) {
            return;
        }
        if (reposition && self->m_placement) {
            self->m_placement->reposition();
        }
        self->announceCurrentError();
        emit self->changed();
    });
}

void SidePanelToastController::updateUndoToast()
{
    const auto kind = viewKind();
    const bool showsUndo = kind && std::holds_alternative<PanelNotificationUndo>(*kind);
    if (const auto notice = showsUndo ? undoNotice() : std::nullopt) {
        m_undoToast->setContent({notice->pendingID, notice->deadline, notice->message, notice->fullMessage,
                                 notice->undoLabel, LeftPanelToastWindow::kToastSize.width()});
    }
    m_undoToast->setShown(showsUndo);
}

void SidePanelToastController::forgetSpokenText()
{
    if (m_hasSpokenText && !viewKind()) {
        m_hasSpokenText = false;
        clearAccessibilityAnnouncement(m_window->content().item());
    }
}

void SidePanelToastController::undo()
{
    if (hasModel()) {
        performUndo();
    }
}

void SidePanelToastController::openError()
{
    if (m_errors) {
        m_errors->activate(m_side);
    }
}

QString SidePanelToastController::kindName() const
{
    const auto kind = viewKind();
    if (!kind) {
        return {};
    }
    if (std::holds_alternative<PanelNotificationUndo>(*kind)) {
        return QStringLiteral("undo");
    }
    return std::holds_alternative<PanelNotificationError>(*kind) ? QStringLiteral("error") : offerKindName();
}

QString SidePanelToastController::errorMessage() const
{
    const auto* error = errorContent();
    return error && *error ? (*error)->message : QString();
}

QString SidePanelToastController::errorDestination() const
{
    const auto* error = errorContent();
    return error && *error && (*error)->destination ? toText(*(*error)->destination) : QString();
}

} // namespace brenlux
