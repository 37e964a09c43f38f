#include "right_panel/RightPanelToastController.h"

#include "services/updates/UpdateCenter.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelContent.h"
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
    : SidePanelToastController(PanelSide::right, errors, std::move(panelHeight), std::move(reduceMotion),
                               [model = QPointer(model)] {
                                   return model ? model->now() : QDateTime::currentDateTimeUtc();
                               },
                               std::move(window), scheduler, parent)
    , m_model(model)
{
    if (m_model) {
        connect(m_model, &RightPanelModel::changed, this, [this] { noticeChange(true); });
    }
}

RightPanelToastController::~RightPanelToastController() = default;

bool RightPanelToastController::hasModel() const
{
    return m_model;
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

std::optional<SidePanelToastController::UndoNotice> RightPanelToastController::undoNotice() const
{
    const auto removal = m_model ? m_model->latestPendingRemoval() : std::nullopt;
    if (!removal) {
        return std::nullopt;
    }
    const QString name = title(removal->widget);
    return UndoNotice {removal->id, removal->deadline, text("Widget removed"), text("%1 widget removed").arg(name),
                       text("Undo removing %1").arg(name)};
}

bool RightPanelToastController::showsOffer() const
{
    return m_model && m_model->updateCard();
}

void RightPanelToastController::performUndo()
{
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

} // namespace brenlux
