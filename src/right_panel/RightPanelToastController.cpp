#include "right_panel/RightPanelToastController.h"

#include "app/updates/UpdateCenter.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelContent.h"
#include "panels/PanelGeometry.h"
#include "right_panel/RightPanelModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("RightPanelToast", source);
}

} // namespace

RightPanelToastController::RightPanelToastController(RightPanelModel* model, PanelErrorPreviewModel* errors,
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
    QPointer<RightPanelToastController> self(this);
    m_undoToast = new LibraryUndoToast(
        [self] { return self && self->m_model ? self->m_model->now() : QDateTime::currentDateTimeUtc(); },
        [self] { return self && self->m_reduceMotion && self->m_reduceMotion(); }, scheduler, this);
    m_undoToast->undo = [self] {
        if (self) {
            self->undo();
        }
    };
    m_undoToast->announce = [self](const QString& spoken) {
        if (self) {
            postAccessibilityAnnouncement(self->m_window->content().item(), spoken);
        }
    };
    if (m_model) {
        connect(m_model, &RightPanelModel::changed, this, [this] { changeNoticed(true); });
    }
    if (m_errors) {
        connect(m_errors, &PanelErrorPreviewModel::rightContentChanged, this, [this] { changeNoticed(false); });
    }
    connect(m_state, &PanelToastState::changed, this, &RightPanelToastController::changed);
    connect(this, &RightPanelToastController::changed, this, &RightPanelToastController::updateUndoToast);
}

RightPanelToastController::~RightPanelToastController() = default;

void RightPanelToastController::attach(SidePanelController* panel)
{
    if (panel == nullptr || m_placement) {
        return;
    }
    QPointer<RightPanelToastController> self(this);
    m_placement = new CompanionPlacement(m_window.get(), panel, CompanionPlacement::Presence::withPanel,
                                         [self](const CompanionPlacement::Anchor& anchor) -> std::optional<QRectF> {
                                             if (!self) {
                                                 return std::nullopt;
                                             }
                                             return toastFrame(anchor, self->m_panelHeight ? self->m_panelHeight() : 0);
                                         },
                                         this);
    // Added after the placement's own observer, so the window is already on screen (or gone).
    panel->addPhaseObserver([self](SidePanelController::Phase phase) {
        if (self) {
            self->panelPhaseChanged(phase);
        }
    });
}

std::optional<QRectF> RightPanelToastController::toastFrame(const CompanionPlacement::Anchor& anchor, double panelHeight)
{
    return CompanionPlacement::toastFrame(anchor, panelHeight, PanelSide::right);
}

QString RightPanelToastController::updateTitle(const UpdateCardState& card)
{
    switch (card.kind) {
    case UpdateCardState::Kind::available:
        return text("Brenlux %1 is available").arg(card.version);
    case UpdateCardState::Kind::downloading:
        return text("Downloading the update");
    case UpdateCardState::Kind::installing:
        return text("Installing the update");
    }
    return {};
}

QString RightPanelToastController::updateDetail(const UpdateCardState& card)
{
    switch (card.kind) {
    case UpdateCardState::Kind::available:
        return text("Update now, or later from About.");
    case UpdateCardState::Kind::downloading: {
        if (!card.fraction || !std::isfinite(*card.fraction)) {
            return text("Starting…");
        }
        // Whole per cents, cut towards zero; the small allowance keeps 0.57 from reading 56.
        const double percent = std::clamp(*card.fraction, 0.0, 1.0) * 100;
        return text("%1%").arg(static_cast<int>(std::trunc(percent + 1e-9)));
    }
    case UpdateCardState::Kind::installing:
        return text("Brenlux relaunches when it's done.");
    }
    return {};
}

std::optional<PanelNotificationKind> RightPanelToastController::viewKind() const
{
    if (!m_state->isPanelShown() || !m_model) {
        return std::nullopt;
    }
    if (const auto removal = m_model->latestPendingRemoval()) {
        return PanelNotificationUndo {removal->id};
    }
    if (m_model->updateCard()) {
        return PanelNotificationSessionOffer {};
    }
    if (m_errors && m_errors->rightContent()) {
        return PanelNotificationError {*m_errors->rightContent()};
    }
    return std::nullopt;
}

std::optional<PanelNotificationKind> RightPanelToastController::currentNotification() const
{
    if (!m_window->isVisible()) {
        return std::nullopt;
    }
    return viewKind();
}

bool RightPanelToastController::containsToastPoint(const QPointF& point) const
{
    const auto kind = currentNotification();
    return kind && toastCardContains(windowFrame(m_window.get()), *kind, point);
}

void RightPanelToastController::panelPhaseChanged(SidePanelController::Phase phase)
{
    setPanelShown(phase == SidePanelController::Phase::opened);
    announce();
}

void RightPanelToastController::setPanelShown(bool shown)
{
    m_state->set(shown, !(m_reduceMotion && m_reduceMotion()));
}

void RightPanelToastController::announce()
{
    const auto kind = currentNotification();
    const auto* error = kind ? std::get_if<PanelNotificationError>(&*kind) : nullptr;
    m_announcer.announce(error ? std::optional(error->content) : std::nullopt);
}

void RightPanelToastController::changeNoticed(bool reposition)
{
    // One turn later, when every new value is in place; a model change also moves the window,
    // since the panel's wanted height may have changed with it.
    QPointer<RightPanelToastController> self(this);
    Subscription& pending = reposition ? m_pendingModelChange : m_pendingErrorChange;
    pending = m_scheduler.schedule(std::chrono::milliseconds(0), [self, reposition] {
        if (!self) {
            return;
        }
        if (reposition && self->m_placement) {
            self->m_placement->reposition();
        }
        self->announce();
        emit self->changed();
    });
}

void RightPanelToastController::updateUndoToast()
{
    const auto kind = viewKind();
    const bool showsUndo = kind && std::holds_alternative<PanelNotificationUndo>(*kind);
    if (const auto removal = showsUndo ? m_model->latestPendingRemoval() : std::nullopt) {
        const QString name = title(removal->widget);
        m_undoToast->setContent({removal->id, removal->deadline, text("Widget removed"),
                                 text("%1 widget removed").arg(name), text("Undo removing %1").arg(name),
                                 LeftPanelToastWindow::kToastSize.width()});
    }
    m_undoToast->setShown(showsUndo);
}

void RightPanelToastController::undo()
{
    if (!m_model) {
        return;
    }
    if (const auto removal = m_model->latestPendingRemoval()) {
        m_model->undoRemoval(removal->id);
    }
}

void RightPanelToastController::installUpdate()
{
    if (m_model && m_model->updateCard() && m_model->installUpdate) {
        m_model->installUpdate();
    }
}

void RightPanelToastController::dismissUpdate()
{
    if (m_model && m_model->updateCard() && m_model->dismissUpdate) {
        m_model->dismissUpdate();
    }
}

void RightPanelToastController::openError()
{
    if (m_errors) {
        m_errors->activateRight();
    }
}

QString RightPanelToastController::kindName() const
{
    const auto kind = viewKind();
    if (!kind) {
        return {};
    }
    if (std::holds_alternative<PanelNotificationUndo>(*kind)) {
        return QStringLiteral("undo");
    }
    return std::holds_alternative<PanelNotificationError>(*kind) ? QStringLiteral("error") : QStringLiteral("update");
}

QString RightPanelToastController::updateTitle() const
{
    return m_model && m_model->updateCard() ? updateTitle(*m_model->updateCard()) : QString();
}

QString RightPanelToastController::updateDetail() const
{
    return m_model && m_model->updateCard() ? updateDetail(*m_model->updateCard()) : QString();
}

bool RightPanelToastController::updateOffersChoice() const
{
    return m_model && m_model->updateCard() && m_model->updateCard()->kind == UpdateCardState::Kind::available;
}

double RightPanelToastController::updateProgress() const
{
    if (!m_model || !m_model->updateCard()) {
        return -1;
    }
    const UpdateCardState& card = *m_model->updateCard();
    if (card.kind != UpdateCardState::Kind::downloading || !card.fraction || !std::isfinite(*card.fraction)) {
        return -1; // indeterminate
    }
    return std::clamp(*card.fraction, 0.0, 1.0);
}

QString RightPanelToastController::errorMessage() const
{
    return m_errors && m_errors->rightContent() ? m_errors->rightContent()->message : QString();
}

QString RightPanelToastController::errorDestination() const
{
    return m_errors && m_errors->rightContent() && m_errors->rightContent()->destination
        ? toText(*m_errors->rightContent()->destination)
        : QString();
}

} // namespace brenlux
