// The right panel model's card contents: what the details card of a ring or the activity
// day and the calendar card show, and the settings that shape them.

#include "io/calendar/CalendarRecords.h"
#include "right_panel/RightPanelModel.h"

#include <algorithm>

namespace brenlux {

namespace {

bool contains(const std::vector<SettingsWidget>& widgets, SettingsWidget widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

} // namespace

std::optional<AIUsageCardContent> RightPanelModel::aiUsageCardContent() const
{
    if (!m_detailsSourceID || !detailsMayShow(*m_detailsSourceID)) {
        return std::nullopt;
    }
    const auto ring = usageRing(*m_detailsSourceID);
    return ring ? AIUsageCardContent::make(*ring, m_detailVisibility) : std::nullopt;
}

std::optional<ActivityDayCardContent> RightPanelModel::activityDayContent(const QString& id) const
{
    if (!m_activityDetailsEnabled && !m_isActivityDetailsPinned) {
        return std::nullopt;
    }
    if (!contains(m_widgets, SettingsWidget::activity)) {
        return std::nullopt;
    }
    const auto day = currentActivityDay();
    if (!day || day->id != id) {
        return std::nullopt;
    }
    return ActivityDayCardContent::make(*day, m_heatmapDisplay.showsProductivityStatus);
}

std::optional<ActivityDayCardContent> RightPanelModel::activityDayCardContent() const
{
    if (!m_detailsSourceID || !isActivityDayID(*m_detailsSourceID) || !detailsMayShow(*m_detailsSourceID)) {
        return std::nullopt;
    }
    return activityDayContent(*m_detailsSourceID);
}

void RightPanelModel::applyAIUsageDisplaySettings(const AIUsageDisplaySettings& settings)
{
    if (m_detailVisibility != settings.visibility) {
        m_detailVisibility = settings.visibility;
        publish(RightPanelAnimation::none());
    }
    setRingDisplay(settings.rings);
}

void RightPanelModel::applyActivityPanelSettings(const ActivityPanelSettings& settings)
{
    if (m_activityDetailsEnabled != settings.detailsOnHover) {
        setActivityDetailsEnabled(settings.detailsOnHover);
        if (!settings.detailsOnHover && !m_isActivityDetailsPinned) {
            dismissDetailsIfAny([this](const QString& id) { return isActivityDayID(id); });
        }
    }
    setHeatmapDisplay(settings.heatmap);
}

std::optional<CalendarSummary> RightPanelModel::currentCalendar() const
{
    if (m_liveCalendar) {
        return m_liveCalendar;
    }
    return m_data ? std::optional(m_data->calendar) : std::nullopt;
}

bool RightPanelModel::calendarUses24Hour() const
{
    switch (m_calendarPresentation.timeFormat) {
    case CalendarTimeFormat::twentyFourHour: return true;
    case CalendarTimeFormat::twelveHour: return false;
    case CalendarTimeFormat::systemDefault: break;
    }
    return systemUses24Hour ? systemUses24Hour() : systemUses24HourClock();
}

bool RightPanelModel::canCreateCalendarEvents() const
{
    if (!calendarCreator) {
        return false;
    }
    const auto access = calendarCreator->authorization();
    return (access == CalendarAuthorization::allowed || access == CalendarAuthorization::writeOnly)
        && !calendarCreator->writableCalendars().empty();
}

std::optional<CalendarAgendaContent> RightPanelModel::calendarAgendaContent() const
{
    if (!contains(m_widgets, SettingsWidget::calendar)) {
        return std::nullopt;
    }
    const auto summary = currentCalendar();
    if (!summary) {
        return std::nullopt;
    }
    const CalendarPresentation& presentation = m_calendarPresentation;
    return CalendarAgendaContent::make(*summary, presentation.eventLimit, presentation.showsLocation,
                                       presentation.showsMeetingLinks, calendarUses24Hour(), canCreateCalendarEvents());
}

std::optional<RightPanelCalendarCard> RightPanelModel::calendarCard() const
{
    if (!m_calendarScreen) {
        return std::nullopt;
    }
    auto agenda = calendarAgendaContent();
    if (!agenda) {
        return std::nullopt;
    }
    switch (m_calendarScreen->kind) {
    case RightPanelCalendarScreen::Kind::agenda: break;
    case RightPanelCalendarScreen::Kind::newEvent:
        if (canCreateCalendarEvents()) {
            return RightPanelCalendarCard {RightPanelCalendarCard::NewEvent {}};
        }
        break;
    case RightPanelCalendarScreen::Kind::details:
        if (const auto summary = currentCalendar()) {
            if (const auto found = summary->dayAndEvent(m_calendarScreen->eventID)) {
                return RightPanelCalendarCard {CalendarEventDetailsContent::make(found->first, found->second,
                                                                                m_calendarPresentation,
                                                                                calendarUses24Hour())};
            }
        }
        break;
    }
    return RightPanelCalendarCard {std::move(*agenda)};
}

double RightPanelModel::tallestCalendarCardHeight() const
{
    const auto agenda = calendarAgendaContent();
    const auto summary = currentCalendar();
    if (!agenda || !summary) {
        return 0;
    }
    double tallest = agenda->contentHeight();
    const bool uses24Hour = calendarUses24Hour();
    for (const QString& id : agenda->rowIDs()) {
        if (const auto found = summary->dayAndEvent(id)) {
            tallest = std::max(tallest, CalendarEventDetailsContent::make(found->first, found->second,
                                                                          m_calendarPresentation, uses24Hour)
                                            .contentHeight());
        }
    }
    if (canCreateCalendarEvents()) {
        tallest = std::max(tallest, RightPanelCalendarCard::kNewEventHeight);
    }
    return tallest;
}

void RightPanelModel::openCalendarEvent(const QString& eventID, int session, bool focusesBackOnAppear)
{
    if (calendarActionObserver) {
        calendarActionObserver(QStringLiteral("event ") + eventID);
    }
    if (session != m_calendarSession || m_calendarScreen != RightPanelCalendarScreen::agenda) {
        return;
    }
    const auto agenda = calendarAgendaContent();
    if (!agenda || !agenda->rowIDs().contains(eventID)) {
        return;
    }
    calendarReturnFocus = eventID;
    calendarFocusesBackOnAppear = focusesBackOnAppear;
    setCalendarScreen(RightPanelCalendarScreen::details(eventID));
}

void RightPanelModel::calendarBackAction(int session)
{
    if (calendarActionObserver) {
        calendarActionObserver(QStringLiteral("back"));
    }
    if (session != m_calendarSession || !m_calendarScreen || !m_calendarScreen->isDetails()) {
        return;
    }
    setCalendarScreen(RightPanelCalendarScreen::agenda);
}

void RightPanelModel::applyCalendarPresentation(const CalendarPresentation& presentation)
{
    setCalendarPresentation(presentation);
    if (!m_calendarScreen) {
        return;
    }
    const auto agenda = calendarAgendaContent();
    if (!presentation.opensOnClick || !agenda) {
        closeCalendarScreen();
    } else if (m_calendarScreen->isDetails() && !agenda->rowIDs().contains(m_calendarScreen->eventID)) {
        setCalendarScreen(RightPanelCalendarScreen::agenda);
    }
}

void RightPanelModel::openCalendarNewEvent(int session)
{
    if (calendarActionObserver) {
        calendarActionObserver(QStringLiteral("new event"));
    }
    if (session != m_calendarSession || m_calendarScreen != RightPanelCalendarScreen::agenda || !canCreateCalendarEvents()) {
        return;
    }
    m_newEventError.reset();
    calendarFocus.reset();
    setCalendarScreen(RightPanelCalendarScreen::newEvent);
}

void RightPanelModel::cancelCalendarNewEvent(int session)
{
    if (session == m_calendarSession && m_calendarScreen == RightPanelCalendarScreen::newEvent) {
        setCalendarScreen(RightPanelCalendarScreen::agenda);
    }
}

NewCalendarEventDraft RightPanelModel::newCalendarEventDraft() const
{
    std::optional<QString> calendarID;
    if (calendarCreator) {
        calendarID = calendarCreator->defaultCalendarID();
        if (!calendarID) {
            const auto choices = calendarCreator->writableCalendars();
            if (!choices.empty()) {
                calendarID = choices.front().id;
            }
        }
    }
    return NewCalendarEventDraft::make(m_clock.now().toLocalTime(), calendarID);
}

void RightPanelModel::saveCalendarNewEvent(const NewCalendarEventDraft& draft, int session, const QTimeZone& zone)
{
    if (session != m_calendarSession || m_calendarScreen != RightPanelCalendarScreen::newEvent || !calendarCreator
        || !draft.calendarID || !draft.canSave(zone)) {
        return;
    }
    const auto interval = draft.interval(zone);
    // Only a calendar the creator offers takes the event; any other id writes nothing.
    const auto choices = calendarCreator->writableCalendars();
    const bool listed = std::any_of(choices.begin(), choices.end(),
                                    [&draft](const CalendarChoice& choice) { return choice.id == *draft.calendarID; });
    std::optional<CalendarSaveError> error;
    if (listed) {
        error = calendarCreator->saveEvent(draft.trimmedTitle(), interval->first, interval->second, draft.isAllDay,
                                           *draft.calendarID);
    }
    if (!listed || (error && error->kind == CalendarSaveError::Kind::calendarUnavailable)) {
        m_newEventError = tr("That calendar can't take new events.");
        publish(RightPanelAnimation::none());
        return;
    }
    if (error) {
        m_newEventError = error->description.isEmpty() ? tr("The event could not be saved.") : error->description;
        publish(RightPanelAnimation::none());
        return;
    }
    m_newEventError.reset();
    if (m_calendarScreen != RightPanelCalendarScreen::agenda) {
        setCalendarScreen(RightPanelCalendarScreen::agenda);
    } else {
        publish(RightPanelAnimation::none());
    }
}

} // namespace brenlux
