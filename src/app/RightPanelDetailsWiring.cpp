#include "app/RightPanelDetailsWiring.h"

#include "app/PanelGuards.h"
#include "core/Observe.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelContent.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/SidePanelController.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "right_panel/details/RightPanelCalendarController.h"
#include "right_panel/details/RightPanelDetailsController.h"

#include <QPointer>

namespace brenlux {

RightPanelDetailsWiring::RightPanelDetailsWiring(RightPanelModel& model, SettingsModel& settings)
    : m_model(model)
    , m_settings(settings)
{
}

RightPanelDetailsWiring::~RightPanelDetailsWiring() = default;

void RightPanelDetailsWiring::followSettings()
{
    QPointer<RightPanelModel> model(&m_model);
    m_subscriptions.push_back(followDistinct(&m_settings, &SettingsModel::aiUsage, &SettingsModel::aiUsageChanged,
                                             &AIUsageDisplaySettings::from,
                                             [model](const AIUsageDisplaySettings& value) {
                                                 if (model) {
                                                     model->applyAIUsageDisplaySettings(value);
                                                 }
                                             }));
    m_subscriptions.push_back(followDistinct(&m_settings, &SettingsModel::activity, &SettingsModel::activityChanged,
                                             &ActivityPanelSettings::from, [model](const ActivityPanelSettings& value) {
                                                 if (model) {
                                                     model->applyActivityPanelSettings(value);
                                                 }
                                             }));
    m_subscriptions.push_back(followDistinct(&m_settings, &SettingsModel::calendar, &SettingsModel::calendarChanged,
                                             &calendarPresentation, [model](const CalendarPresentation& value) {
                                                 if (model) {
                                                     model->applyCalendarPresentation(value);
                                                 }
                                             }));
}

void RightPanelDetailsWiring::wireDetails(SidePanelController& right, QQmlEngine& engine,
                                          std::shared_ptr<WindowShaping> shaping, PanelGuards& guards)
{
    auto window = std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::never,
                                                         QSize(RightPanelDetailsController::kWidth,
                                                               RightPanelDetailsController::kHeight));
    window->setWindowShaping(std::move(shaping));
    KeyWindowSystem::markAsPanelWindow(window.get());
    m_details = std::make_unique<RightPanelDetailsController>(&m_model, std::move(window));
    m_details->window()->content().load(engine, {RightPanelDetailsController::viewUrl(),
                                                 {{QStringLiteral("details"), m_details.get()}}});
    m_details->attach(&right);
    QPointer<RightPanelDetailsController> details(m_details.get());
    guards.addCompanion(PanelSide::right, [details](const QPointF& point) {
        return details && details->isPointerOverCard(point);
    });
}

void RightPanelDetailsWiring::wireCalendar(SidePanelController& right, QQmlEngine& engine,
                                           std::shared_ptr<WindowShaping> shaping, PanelGuards& guards,
                                           KeyWindowSystem* system)
{
    auto window = std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked,
                                                         QSize(RightPanelCalendarController::kWidth, 1));
    window->setWindowShaping(std::move(shaping));
    KeyWindowSystem::markAsPanelWindow(window.get());
    m_calendar = std::make_unique<RightPanelCalendarController>(&m_model, std::move(window), system);
    // Its views (with the controls they use) are made when the card first shows.
    m_calendar->window()->makeContentWhenFirstShown(
        engine, {RightPanelCalendarController::viewUrl(), {{QStringLiteral("calendar"), m_calendar.get()}}});
    m_calendar->attach(&right);
    QPointer<RightPanelCalendarController> calendar(m_calendar.get());
    guards.addCompanion(PanelSide::right, [calendar](const QPointF& point) {
        return calendar && calendar->cardContains(point);
    });
    guards.setRightCalendarWindow(m_calendar->window());
}

void RightPanelDetailsWiring::wirePinKeyboard(SidePanelController& right, KeyWindowSystem& system)
{
    m_pinHandoff = std::make_unique<PanelKeyboardHandoff>(right.panel(), system);
    PanelKeyboardHandoff* handoff = m_pinHandoff.get();
    m_model.takeKeyboardForPin = [handoff] { handoff->takeKey(); };
    m_model.returnKeyboardAfterPin = [handoff] { handoff->returnKey(true); };
}

} // namespace brenlux
