#include "left_panel/LeftPanelToastController.h"

#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelText.h"
#include "panels/LeftPanelToastWindow.h"

namespace brenlux {

namespace {

// The undo deadlines run on the library's clock.
std::function<QDateTime()> libraryClock(QPointer<LeftPanelModel> model)
{
    return [model] {
        const SharedPinState* pins = model ? model->pins() : nullptr;
        return pins ? pins->now() : QDateTime::currentDateTimeUtc();
    };
}

} // namespace

LeftPanelToastController::LeftPanelToastController(LeftPanelModel* model, PanelErrorPreviewModel* errors,
                                                   std::function<double()> panelHeight,
                                                   std::function<bool()> reduceMotion,
                                                   std::unique_ptr<LeftPanelToastWindow> window, Scheduler& scheduler,
                                                   QObject* parent)
    : SidePanelToastController(PanelSide::left, errors, std::move(panelHeight), std::move(reduceMotion),
                               libraryClock(model), std::move(window), scheduler, parent)
    , m_model(model)
{
    if (m_model) {
        connect(m_model, &LeftPanelModel::changed, this, [this] { noticeChange(true); });
    }
}

LeftPanelToastController::~LeftPanelToastController() = default;

bool LeftPanelToastController::hasModel() const
{
    return m_model;
}

std::optional<SidePanelToastController::UndoNotice> LeftPanelToastController::undoNotice() const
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

bool LeftPanelToastController::showsOffer() const
{
    return m_model && m_model->sessionOffer();
}

void LeftPanelToastController::performUndo()
{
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

} // namespace brenlux
