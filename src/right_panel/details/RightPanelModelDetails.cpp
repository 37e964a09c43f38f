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
    m_isPointerOverDetailsCard = false;
    m_isDetailsSuppressed = false;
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
    calendarFocus.reset();
    calendarReturnFocus.reset();
    calendarFocusesBackOnAppear = false;
    setCalendarScreen(std::nullopt);
    dismissDetails();
}

void RightPanelModel::setCalendarLayout(const std::optional<RightPanelCalendarAssembly::Layout>& layout)
{
    if (layout == m_calendarLayout) {
        return;
    }
    m_calendarLayout = layout;
    publish(RightPanelAnimation::none());
}

void RightPanelModel::resumeHoverDetails()
{
    if (!m_detailsHoverSource || m_detailsSourceID || m_isDetailsSuppressed || !hasDetails(*m_detailsHoverSource)) {
        return;
    }
    const QString id = *m_detailsHoverSource;
    const int token = ++m_detailsShowToken;
    QPointer<RightPanelModel> self(this);
    schedule(kDetailsShowDelay, [self, token, id] {
        if (self && token == self->m_detailsShowToken && self->m_detailsHoverSource == id && self->detailsMayShow(id)
            && !self->m_isDetailsSuppressed) {
            ++self->m_detailsHideToken;
            self->showDetails(id);
        }
    });
}

void RightPanelModel::openActivityDetails()
{
    const auto day = currentActivityDay();
    if (!day || !hasActivityDay() || !m_isPresented || m_isCustomizing || m_calendarScreen || !isActivityDayInView) {
        return;
    }
    returnsKeyboardAfterMouseUp = false;
    ++m_keyboardReturnToken;
    ++m_detailsShowToken;
    ++m_detailsHideToken;
    m_isDetailsSuppressed = false;
    if (m_detailsHoverSource != day->id) {
        m_detailsHoverSource.reset();
    }
    if (m_detailsFocusSource != day->id) {
        m_detailsFocusSource.reset();
    }
    m_isPointerOverDetailsCard = false;
    if (m_selectedWidget) {
        m_selectedWidget.reset();
        if (releaseKeyboardFocus) {
            releaseKeyboardFocus();
        }
    }
    m_isActivityDetailsPinned = true;
    if (m_detailsSourceID != day->id) {
        const bool fades = !motionReduced() && !m_detailsSourceID;
        m_detailsSourceID = day->id;
        publish(fades ? RightPanelAnimation {RightPanelAnimation::Kind::easeOut, 0.15} : RightPanelAnimation::none());
    } else {
        publish(RightPanelAnimation::none());
    }
    if (takeKeyboardForPin) {
        takeKeyboardForPin();
    }
}

void RightPanelModel::openCalendarAgenda()
{
    if (m_calendarScreen || !m_calendarPresentation.opensOnClick || !calendarAgendaContent() || !m_isPresented
        || m_isCustomizing || !isCalendarInView) {
        return;
    }
    dismissDetails();
    if (m_selectedWidget) {
        m_selectedWidget.reset();
        if (releaseKeyboardFocus) {
            releaseKeyboardFocus();
        }
    }
    setCalendarScreen(RightPanelCalendarScreen::agenda);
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
    if (!aiUsageCardContent() && !activityDayCardContent()) {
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

void RightPanelModel::updateActivityDayFrame(bool deferred)
{
    if (!sectionsContainerFrame
        || std::find(m_widgets.begin(), m_widgets.end(), SettingsWidget::activity) == m_widgets.end()) {
        return;
    }
    const double top = activityDrawnTop ? *activityDrawnTop : sectionTop(SettingsWidget::activity, false);
    const QRectF& container = *sectionsContainerFrame;
    layoutActivityDay(QRectF(container.x(), container.y() + top, container.width(),
                             m_heatmapDisplay.showsMonthLabels ? 108 : 87),
                      deferred);
}

void RightPanelModel::layoutActivityDay(const QRectF& rect, bool deferred)
{
    const bool anchorChanged = !(m_activityTopInWindow && *m_activityTopInWindow == rect.top());
    m_activityTopInWindow = rect.top();
    m_activityHeatmapRect = rect;

    const auto day = currentActivityDay();
    const std::vector<ActivityMonth>* months = m_liveActivity ? &*m_liveActivity : (m_data ? &m_data->activity : nullptr);
    if (day && months && day->month >= 0 && day->month < static_cast<int>(months->size())) {
        const double inset = m_activityGridInsetDrawn ? *m_activityGridInsetDrawn
                                                      : (m_heatmapDisplay.showsWeekdayLabels ? ActivityHeatmap::kWeekdayInset : 0);
        const int rows = ActivityHeatmap::dayRows(*months, day->month);
        const auto metrics = ActivityHeatmap::gridMetrics(ActivityHeatmap::weekCounts(*months), rect.width() - inset,
                                                          ActivityHeatmap::monthGap(*months));
        const double cellHeight = ActivityHeatmap::cellHeight(rows);
        const double x = rect.left() + inset
            + ActivityHeatmap::monthLeadingOffset(day->month, metrics.weekCounts, metrics.monthGap, metrics.cellWidth)
            + day->column * (metrics.cellWidth + ActivityHeatmap::kCellSpacing);
        const double y = rect.top() + day->row * (cellHeight + ActivityHeatmap::kCellSpacing);
        m_activityDayFrame = QRectF(x, y, metrics.cellWidth, cellHeight);
        // The day moved: a card of a day now out of view goes.
        applyInView(isActivityDayInView, m_activityDayFrame, [this](const QString& id) { return isActivityDayID(id); },
                    deferred);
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
    updateCalendarInView();
    if (moved && calendarAnchorChanged) {
        calendarAnchorChanged();
    }
}

void RightPanelModel::setActivityDayHovered(bool hovered)
{
    isPointerOverActivityDay = hovered;
    if (const auto day = currentActivityDay()) {
        setDetailsHover(day->id, hovered);
    }
}

bool RightPanelModel::isActivityDayID(const QString& id) const
{
    const auto day = currentActivityDay();
    return day && day->id == id;
}

std::optional<UsageRing> RightPanelModel::usageRing(const QString& id) const
{
    if (std::find(m_widgets.begin(), m_widgets.end(), SettingsWidget::aiUsage) == m_widgets.end()) {
        return std::nullopt;
    }
    if (const auto* rings = currentRings()) {
        const auto found = std::find_if(rings->begin(), rings->end(), [&id](const UsageRing& ring) { return ring.id == id; });
        if (found != rings->end()) {
            return *found;
        }
    }
    return std::nullopt;
}

bool RightPanelModel::hasDetails(const QString& id) const
{
    if (isActivityDayID(id)) {
        return activityDayContent(id).has_value();
    }
    const auto ring = usageRing(id);
    return ring && AIUsageCardContent::make(*ring, m_detailVisibility);
}

bool RightPanelModel::detailsMayShow(const QString& id) const
{
    if (!m_isPresented || m_isCustomizing || m_calendarScreen) {
        return false;
    }
    const bool isDay = isActivityDayID(id);
    if (m_press) {
        // Holding the pointer on the hovered day keeps its card; any other press hides cards.
        return isDay && m_press->widget == SettingsWidget::activity
            && m_press->phase == RightPanelWidgetPress::Phase::holding && m_press->start && hasActivityDay()
            && isActivityDayInView && m_activityDayFrame && m_activityDayFrame->contains(*m_press->start);
    }
    if (m_isActivityDetailsPinned) {
        return isDay;
    }
    return isDay ? isActivityDayInView : isDetailsRingInView;
}

void RightPanelModel::showDetails(const std::optional<QString>& id)
{
    if (m_detailsSourceID == id) {
        return;
    }
    // A card coming or going fades; switching from one card to another is at once.
    const bool fades = !motionReduced() && m_isPresented && (!m_detailsSourceID || !id);
    m_detailsSourceID = id;
    publish(fades ? RightPanelAnimation {RightPanelAnimation::Kind::easeOut, 0.15} : RightPanelAnimation::none());
}

void RightPanelModel::setDetailsHover(const QString& id, bool hovering)
{
    if (hovering) {
        m_detailsHoverSource = id;
        if (!hasDetails(id)) {
            return;
        }
        if (m_detailsSourceID == id) {
            ++m_detailsHideToken;
            return;
        }
        if (m_isDetailsSuppressed) {
            return;
        }
        const int token = ++m_detailsShowToken;
        QPointer<RightPanelModel> self(this);
        schedule(kDetailsShowDelay, [self, token, id] {
            if (self && token == self->m_detailsShowToken && self->m_detailsHoverSource == id
                && self->detailsMayShow(id) && !self->m_isDetailsSuppressed) {
                ++self->m_detailsHideToken;
                self->showDetails(id);
            }
        });
        return;
    }
    if (m_detailsHoverSource != id) {
        return;
    }
    m_detailsHoverSource.reset();
    ++m_detailsShowToken;
    if (!m_detailsFocusSource) {
        m_isDetailsSuppressed = false;
    }
    scheduleDetailsHide(kDetailsHideDelay);
}

void RightPanelModel::setDetailsFocus(const QString& id, bool focused)
{
    if (focused) {
        m_detailsFocusSource = id;
        ++m_detailsShowToken;
        if (!hasDetails(id) || m_isDetailsSuppressed || !detailsMayShow(id)) {
            return;
        }
        ++m_detailsHideToken;
        showDetails(id);
        return;
    }
    if (m_detailsFocusSource != id) {
        return;
    }
    m_detailsFocusSource.reset();
    auto delay = kDetailsHideDelay;
    if (!m_detailsHoverSource) {
        m_isDetailsSuppressed = false;
        delay = m_isPointerOverDetailsCard ? kDetailsHideDelay : std::chrono::milliseconds(0);
    }
    scheduleDetailsHide(delay);
}

void RightPanelModel::setPointerOverDetailsCard(bool over)
{
    if (over == m_isPointerOverDetailsCard) {
        return;
    }
    m_isPointerOverDetailsCard = over;
    if (over) {
        ++m_detailsHideToken;
    } else {
        scheduleDetailsHide(kDetailsHideDelay);
    }
}

void RightPanelModel::scheduleDetailsHide(std::chrono::milliseconds delay)
{
    const int token = ++m_detailsHideToken;
    QPointer<RightPanelModel> self(this);
    schedule(delay, [self, token] {
        if (!self || token != self->m_detailsHideToken || self->m_isActivityDetailsPinned) {
            return;
        }
        if (self->m_detailsHoverSource) {
            if (self->m_detailsSourceID != self->m_detailsHoverSource) {
                self->showDetails(std::nullopt);
            }
        } else if (!self->m_isPointerOverDetailsCard && !self->m_detailsFocusSource) {
            self->showDetails(std::nullopt);
        }
    });
}

void RightPanelModel::applyInView(bool& flag, const std::optional<QRectF>& frame,
                                  const std::function<bool(const QString&)>& names, bool deferred)
{
    if (!frame || !m_sectionsViewport) {
        return;
    }
    const bool inView = m_sectionsViewport->adjusted(-1, -1, 1, 1).contains(*frame);
    if (inView == flag) {
        return;
    }
    flag = inView;
    if (inView) {
        return;
    }
    if (!deferred) {
        dismissDetailsIfAny(names);
        return;
    }
    // The flag is a member of this model: it outlives the turn as long as the model does.
    QPointer<RightPanelModel> self(this);
    schedule(std::chrono::milliseconds(0), [self, stillOut = &flag, names] {
        if (self && !*stillOut) {
            self->dismissDetailsIfAny(names);
        }
    });
}

void RightPanelModel::updateUsageRowFrame(const QRectF& row)
{
    if (m_aiUsageTopInWindow != row.top()) {
        m_aiUsageTopInWindow = row.top();
        publish(RightPanelAnimation::none());
    }
    const auto* rings = currentRings();
    if (rings == nullptr || rings->empty()) {
        return;
    }
    const auto withDetails = std::find_if(rings->begin(), rings->end(), [](const UsageRing& ring) { return ring.details.has_value(); });
    if (withDetails == rings->end()) {
        return;
    }
    constexpr double kRingDiameter = 44;
    // Fewer than six rings sit on five fixed slots; more spread from edge to edge.
    const auto count = static_cast<double>(rings->size());
    const double step = (row.width() - kRingDiameter) / (rings->size() < 6 ? 4 : count - 1);
    const auto index = static_cast<double>(withDetails - rings->begin());
    m_detailsRingFrame = QRectF(row.left() + index * step, row.top(), kRingDiameter, row.height());
    applyInView(isDetailsRingInView, m_detailsRingFrame, [this](const QString& id) { return hasUsageRing(id); });
}

void RightPanelModel::updateSectionsViewport(const QRectF& viewport)
{
    m_sectionsViewport = viewport;
    applyInView(isDetailsRingInView, m_detailsRingFrame, [this](const QString& id) { return hasUsageRing(id); });
    applyInView(isActivityDayInView, m_activityDayFrame, [this](const QString& id) { return isActivityDayID(id); });
    updateCalendarInView();
}

void RightPanelModel::updateCalendarInView()
{
    if (!m_sectionsViewport || !m_calendarWidgetFrame) {
        return;
    }
    const bool inView = m_sectionsViewport->intersects(*m_calendarWidgetFrame);
    if (inView == isCalendarInView) {
        return;
    }
    isCalendarInView = inView;
    if (!inView) {
        closeCalendarScreen();
    }
}

void RightPanelModel::setActivityDetailsEnabled(bool enabled)
{
    if (enabled != m_activityDetailsEnabled) {
        m_activityDetailsEnabled = enabled;
        publish(RightPanelAnimation::none());
    }
}

} // namespace brenlux
