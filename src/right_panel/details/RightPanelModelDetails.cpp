// The right panel model's operations that belong to the windows beside the panel: the
// details card of a ring or an activity day and the calendar card.

#include "right_panel/ActivityHeatmap.h"
#include "right_panel/RightPanelModel.h"

#include <QPointer>

#include <algorithm>

namespace brenlux {

void RightPanelModel::dismissDetails()
{
    const bool wasPinned = m_isActivityDetailsPinned;
    m_isActivityDetailsPinned = false;
    m_detailsHoverSource.reset();
    m_detailsFocusSource.reset();
    ++m_detailsShowToken;
    ++m_detailsHideToken;
    m_detailsSourceID.reset();
    publish(RightPanelAnimation::none());
    if (wasPinned && !returnsKeyboardAfterMouseUp) {
        const int token = ++m_keyboardReturnToken;
        QPointer<RightPanelModel> self(this);
        schedule(std::chrono::milliseconds(0), [self, token] {
            if (self) {
                self->returnKeyboardWhenIdle(token);
            }
        });
    }
}

void RightPanelModel::returnKeyboardWhenIdle(int token)
{
    if (token != m_keyboardReturnToken || m_isActivityDetailsPinned || m_selectedWidget || m_isCustomizing
        || m_calendarScreen) {
        return;
    }
    if (returnKeyboardAfterPin) {
        returnKeyboardAfterPin();
    }
}

void RightPanelModel::closeCalendarScreen()
{
    if (!m_calendarScreen) {
        return;
    }
    m_calendarScreen.reset();
    ++m_calendarSession;
    publish(motionReduced() ? RightPanelAnimation::none() : RightPanelAnimation {RightPanelAnimation::Kind::layoutSpring, kDefaultResponse});
    dismissDetails();
}

void RightPanelModel::resumeHoverDetails()
{
    if (!m_detailsHoverSource || m_detailsSourceID || m_isDetailsSuppressed) {
        return;
    }
    const int token = ++m_detailsShowToken;
    QPointer<RightPanelModel> self(this);
    schedule(std::chrono::milliseconds(300), [self, token] {
        if (self && token == self->m_detailsShowToken && self->m_detailsHoverSource && !self->m_detailsSourceID) {
            self->m_detailsSourceID = self->m_detailsHoverSource;
            self->publish(RightPanelAnimation::none());
        }
    });
}

void RightPanelModel::openActivityDetails()
{
    const auto day = currentActivityDay();
    if (!day) {
        return;
    }
    m_selectedWidget = SettingsWidget::activity;
    m_isActivityDetailsPinned = true;
    m_detailsSourceID = day->id;
    ++m_detailsShowToken;
    ++m_detailsHideToken;
    publish(motionReduced() ? RightPanelAnimation::none() : RightPanelAnimation {RightPanelAnimation::Kind::easeOut, 0.15});
    if (takeKeyboardForPin) {
        takeKeyboardForPin();
    }
}

void RightPanelModel::openCalendarAgenda()
{
    if (m_calendarPresentation.opensOnClick && m_liveCalendar && !m_calendarScreen) {
        setCalendarScreen(RightPanelCalendarScreen::agenda);
    }
}

bool RightPanelModel::calendarGoBack()
{
    if (!m_calendarScreen) {
        return false;
    }
    if (*m_calendarScreen == RightPanelCalendarScreen::agenda) {
        closeCalendarScreen();
    } else {
        setCalendarScreen(RightPanelCalendarScreen::agenda);
    }
    return true;
}

bool RightPanelModel::hideShownDetails()
{
    if (!m_detailsSourceID) {
        return false;
    }
    m_isDetailsSuppressed = true;
    ++m_detailsShowToken;
    ++m_detailsHideToken;
    m_detailsSourceID.reset();
    publish(RightPanelAnimation::none());
    return true;
}

const std::vector<UsageRing>* RightPanelModel::currentRings() const
{
    if (m_liveUsage) {
        return &*m_liveUsage;
    }
    return m_data ? &m_data->usage : nullptr;
}

bool RightPanelModel::hasUsageRing(const QString& id) const
{
    const auto* rings = currentRings();
    return rings != nullptr && std::any_of(rings->begin(), rings->end(), [&id](const UsageRing& ring) { return ring.id == id; });
}

bool RightPanelModel::hasActivityDay() const
{
    return currentActivityDay().has_value()
        && std::find(m_widgets.begin(), m_widgets.end(), SettingsWidget::activity) != m_widgets.end();
}

void RightPanelModel::updateActivityDayFrame(bool)
{
    if (!sectionsContainerFrame
        || std::find(m_widgets.begin(), m_widgets.end(), SettingsWidget::activity) == m_widgets.end()) {
        return;
    }
    const double top = activityDrawnTop ? *activityDrawnTop : sectionTop(SettingsWidget::activity, false);
    const QRectF& container = *sectionsContainerFrame;
    layoutActivityDay(QRectF(container.x(), container.y() + top, container.width(),
                             m_heatmapDisplay.showsMonthLabels ? 108 : 87));
}

void RightPanelModel::layoutActivityDay(const QRectF& rect)
{
    const bool anchorChanged = !(m_activityTopInWindow && *m_activityTopInWindow == rect.top());
    m_activityTopInWindow = rect.top();
    m_activityHeatmapRect = rect;

    const auto day = currentActivityDay();
    const std::vector<ActivityMonth>* months = m_liveActivity ? &*m_liveActivity : (m_data ? &m_data->activity : nullptr);
    if (day && months && day->month >= 0 && day->month < static_cast<int>(months->size())) {
        const double inset = m_activityGridInsetDrawn ? *m_activityGridInsetDrawn
                                                      : (m_heatmapDisplay.showsWeekdayLabels ? ActivityHeatmap::kWeekdayInset : 0);
        const auto& month = (*months)[day->month];
        const int rows = month.weeks.empty() ? 7 : static_cast<int>(month.weeks.front().size());
        const auto metrics = ActivityHeatmap::gridMetrics(ActivityHeatmap::weekCounts(*months), rect.width() - inset,
                                                          ActivityHeatmap::monthGap(*months));
        const double cellHeight = ActivityHeatmap::cellHeight(rows);
        const double x = rect.left() + inset
            + ActivityHeatmap::monthLeadingOffset(day->month, metrics.weekCounts, metrics.monthGap, metrics.cellWidth)
            + day->column * (metrics.cellWidth + ActivityHeatmap::kCellSpacing);
        const double y = rect.top() + day->row * (cellHeight + ActivityHeatmap::kCellSpacing);
        m_activityDayFrame = QRectF(x, y, metrics.cellWidth, cellHeight);
    }
    if (anchorChanged && activityAnchorChanged) {
        activityAnchorChanged();
    }
}

void RightPanelModel::updateCalendarWidgetFrame(bool)
{
    if (!sectionsContainerFrame
        || std::find(m_widgets.begin(), m_widgets.end(), SettingsWidget::calendar) == m_widgets.end()) {
        return;
    }
    const double top = calendarDrawnTop ? *calendarDrawnTop : sectionTop(SettingsWidget::calendar, false);
    const QRectF& container = *sectionsContainerFrame;
    const QRectF frame(container.x(), container.y() + top, container.width(), 120);
    const bool moved = !(m_calendarTopInWindow && *m_calendarTopInWindow == frame.top());
    m_calendarWidgetFrame = frame;
    m_calendarTopInWindow = frame.top();
    if (moved && calendarAnchorChanged) {
        calendarAnchorChanged();
    }
}

void RightPanelModel::setActivityDayHovered(bool hovered)
{
    isPointerOverActivityDay = hovered;
    if (hovered) {
        return;
    }
    const auto day = currentActivityDay();
    if (day && m_detailsHoverSource == day->id) {
        m_detailsHoverSource.reset();
        ++m_detailsShowToken;
    }
}

} // namespace brenlux
