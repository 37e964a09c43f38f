// Pressing a widget section: a click, or after 0.3 s a lift that drags the section to a new
// slot; keyboard moves of the selected section; the panel-wide mouse bookkeeping and keys.

#include "right_panel/RightPanelModel.h"

#include <QPointer>

#include <algorithm>

namespace brenlux {

namespace {

int indexOf(const std::vector<SettingsWidget>& widgets, SettingsWidget widget)
{
    const auto found = std::find(widgets.begin(), widgets.end(), widget);
    return found == widgets.end() ? -1 : static_cast<int>(found - widgets.begin());
}

} // namespace

bool RightPanelModel::canReorder() const
{
    const auto& list = sections();
    return moveWidget && m_widgets.size() >= 2 && list && list->size() == m_widgets.size();
}

void RightPanelModel::pressBegan(SettingsWidget widget, std::optional<QPointF> point)
{
    m_pressedSinceMouseDown = true;
    m_pressedWidgetSinceMouseDown = widget;
    if (widget == SettingsWidget::activity) {
        m_activityAdjustedDayKey.reset();
        selectActivityDay(point);
        m_pressStartedOnActivityDay = point && hasActivityDay() && isActivityDayInView && m_activityDayFrame
            && m_activityDayFrame->contains(*point);
    } else {
        m_pressStartedOnActivityDay = false;
    }
    if (m_press || m_isCustomizing) {
        return;
    }
    const int from = indexOf(m_widgets, widget);
    if (from < 0) {
        return;
    }
    ++m_detailsShowToken;
    const int token = ++m_nextPressToken;
    RightPanelWidgetPress press;
    press.widget = widget;
    press.from = from;
    press.items = m_widgets;
    press.token = token;
    press.start = point;
    setPress(press);
    QPointer<RightPanelModel> self(this);
    schedule(kLiftDelay, [self, token] {
        if (self) {
            self->liftPress(token);
        }
    });
}

void RightPanelModel::liftPress(int token)
{
    if (!m_press || m_press->token != token || m_press->phase != RightPanelWidgetPress::Phase::holding) {
        return;
    }
    auto press = *m_press;
    if (!canReorder()) {
        press.phase = RightPanelWidgetPress::Phase::ignored;
        setPress(press);
        return;
    }
    press.phase = RightPanelWidgetPress::Phase::lifted;
    m_lastLiftedWidget = press.widget;
    setPress(press);
    dismissDetails();
    closeCalendarScreen();
    focusLiftedWidget(press.widget);
}

void RightPanelModel::focusLiftedWidget(SettingsWidget widget)
{
    if (!canReorder() || indexOf(m_widgets, widget) < 0) {
        return;
    }
    setSelectedWidget(widget);
    if (requestKeyboardInput) {
        requestKeyboardInput();
    }
}

void RightPanelModel::pressMoved(const RightPanelWidgetPress& press)
{
    const auto heights = sectionMetrics().heights;
    auto target = [&heights](const std::optional<RightPanelWidgetPress>& p) -> std::optional<int> {
        if (!p || p->phase != RightPanelWidgetPress::Phase::lifted || p->isCancelled || p->from < 0
            || p->from >= static_cast<int>(heights.size())) {
            return std::nullopt;
        }
        return dropIndex(p->from, heights, p->translation + p->scrollDelta, kSectionSpacing);
    };
    const auto before = target(m_press);
    const auto after = target(press);
    setPress(press, before != after ? layoutAnimation() : RightPanelAnimation::none());
}

void RightPanelModel::scrollPress(double delta)
{
    if (!m_press || m_press->phase != RightPanelWidgetPress::Phase::lifted || m_press->isCancelled) {
        return;
    }
    auto press = *m_press;
    press.scrollDelta += delta;
    pressMoved(press);
}

void RightPanelModel::pressEnded(bool overPanel, std::optional<QPointF> point)
{
    if (!m_press) {
        return;
    }
    const auto press = *m_press;
    if (press.phase == RightPanelWidgetPress::Phase::lifted) {
        const auto heights = sectionMetrics().heights;
        if (overPanel && !press.isCancelled && press.from >= 0 && press.from < static_cast<int>(heights.size())) {
            const int to = dropIndex(press.from, heights, press.translation + press.scrollDelta, kSectionSpacing);
            if (to != press.from) {
                commitMove(press.widget, to);
                return;
            }
        }
        setPress(std::nullopt, layoutAnimation());
        return;
    }
    setPress(std::nullopt);
    if (m_selectedWidget && *m_selectedWidget != press.widget) {
        setSelectedWidget(std::nullopt);
        if (releaseKeyboardFocus) {
            releaseKeyboardFocus();
        }
    }
    if (press.phase == RightPanelWidgetPress::Phase::ignored) {
        resumeHoverDetails();
        return;
    }
    switch (press.widget) {
    case SettingsWidget::activity: {
        auto onDay = [this](const std::optional<QPointF>& p) {
            return p && hasActivityDay() && isActivityDayInView && m_activityDayFrame && m_activityDayFrame->contains(*p);
        };
        if (onDay(press.start) && onDay(point)) {
            if (m_calendarWasOpenAtMouseDown) {
                return;
            }
            if (m_isActivityDetailsPinned) {
                returnsKeyboardAfterMouseUp = false;
                dismissDetails();
            } else {
                openActivityDetails();
            }
        } else {
            resumeHoverDetails();
        }
        break;
    }
    case SettingsWidget::calendar:
        if (!m_calendarScreen) {
            if (m_calendarPresentation.opensOnClick && m_liveCalendar) {
                openCalendarAgenda();
            } else {
                resumeHoverDetails();
            }
        } else {
            closeCalendarScreen();
        }
        break;
    default:
        resumeHoverDetails();
        break;
    }
}

void RightPanelModel::commitMove(SettingsWidget widget, int index)
{
    if (!moveWidget) {
        return;
    }
    std::map<SettingsWidget, double> oldTops;
    for (SettingsWidget shown : m_widgets) {
        oldTops[shown] = sectionTop(shown, true);
    }
    setPress(std::nullopt);
    moveWidget(widget, index);
    if (!m_isPresented || motionReduced()) {
        if (!m_settleOffsets.empty()) {
            m_settleOffsets.clear();
            publish(RightPanelAnimation::none());
        }
        return;
    }
    std::map<SettingsWidget, double> offsets;
    for (SettingsWidget shown : m_widgets) {
        const auto old = oldTops.find(shown);
        if (old != oldTops.end()) {
            offsets[shown] = old->second - sectionTop(shown, false);
        }
    }
    m_settleOffsets = std::move(offsets);
    publish(RightPanelAnimation::none());
    const auto animation = layoutAnimation();
    QPointer<RightPanelModel> self(this);
    schedule(std::chrono::milliseconds(0), [self, animation] {
        if (self && !self->m_settleOffsets.empty()) {
            self->m_settleOffsets.clear();
            self->publish(animation);
        }
    });
}

void RightPanelModel::cancelPress()
{
    if (!m_press) {
        return;
    }
    auto press = *m_press;
    if (press.phase == RightPanelWidgetPress::Phase::lifted) {
        press.isCancelled = true;
        setPress(press, layoutAnimation());
    } else {
        press.phase = RightPanelWidgetPress::Phase::ignored;
        setPress(press);
    }
}

bool RightPanelModel::canMoveSelectedWidget(SettingsWidget widget, int offset) const
{
    const auto& list = sections();
    const int count = static_cast<int>(m_widgets.size());
    const int index = indexOf(m_widgets, widget);
    return moveWidget && count > 1 && list && static_cast<int>(list->size()) == count && index >= 0
        && index + offset >= 0 && index + offset < count;
}

void RightPanelModel::moveSelectedWidget(SettingsWidget widget, int offset)
{
    if (m_press || m_isCustomizing || !canMoveSelectedWidget(widget, offset)) {
        return;
    }
    commitMove(widget, indexOf(m_widgets, widget) + offset);
}

void RightPanelModel::panelMouseDown()
{
    m_pressedSinceMouseDown = false;
    m_pressedWidgetSinceMouseDown.reset();
    m_calendarWasOpenAtMouseDown = m_calendarScreen.has_value();
    m_pressStartedOnActivityDay = false;
    m_isMouseDownInPanel = true;
    QPointer<RightPanelModel> self(this);
    schedule(std::chrono::milliseconds(0), [self] {
        if (!self) {
            return;
        }
        if (self->m_calendarScreen && self->m_pressedWidgetSinceMouseDown != SettingsWidget::calendar) {
            self->closeCalendarScreen();
        }
        if (self->m_isActivityDetailsPinned && !self->m_pressStartedOnActivityDay) {
            self->returnsKeyboardAfterMouseUp = self->m_isMouseDownInPanel;
            self->dismissDetails();
        }
        if (!self->m_pressedSinceMouseDown && self->m_selectedWidget) {
            self->setSelectedWidget(std::nullopt);
            if (self->releaseKeyboardFocus) {
                self->releaseKeyboardFocus();
            }
        }
    });
}

void RightPanelModel::panelMouseUp()
{
    m_isMouseDownInPanel = false;
    if (!returnsKeyboardAfterMouseUp) {
        return;
    }
    returnsKeyboardAfterMouseUp = false;
    const int token = ++m_keyboardReturnToken;
    QPointer<RightPanelModel> self(this);
    schedule(std::chrono::milliseconds(0), [self, token] {
        if (self) {
            self->returnKeyboardWhenIdle(token);
        }
    });
}

bool RightPanelModel::handleKeyboardAction(RightPanelKeyAction action)
{
    switch (action) {
    case RightPanelKeyAction::moveUp:
    case RightPanelKeyAction::moveDown:
        if (m_isCustomizing || !m_selectedWidget) {
            return false;
        }
        moveSelectedWidget(*m_selectedWidget, action == RightPanelKeyAction::moveUp ? -1 : 1);
        return true;
    case RightPanelKeyAction::escape:
        if (m_calendarScreen) {
            return calendarGoBack();
        }
        if (m_isCustomizing) {
            endCustomizing();
            return true;
        }
        if (m_isActivityDetailsPinned && !m_press) {
            returnsKeyboardAfterMouseUp = false;
            dismissDetails();
            return true;
        }
        if (isDetailsCardShown() && !m_press) {
            return hideShownDetails();
        }
        if (m_press && m_press->phase == RightPanelWidgetPress::Phase::lifted && !m_press->isCancelled) {
            cancelPress();
            return true;
        }
        if (m_selectedWidget) {
            setSelectedWidget(std::nullopt);
            if (releaseKeyboardFocus) {
                releaseKeyboardFocus();
            }
            return true;
        }
        return false;
    case RightPanelKeyAction::activate:
        if (isActivityDayFocused && hasActivityDay() && !m_press && !m_isCustomizing && !m_calendarScreen) {
            if (!m_isActivityDetailsPinned) {
                openActivityDetails();
            } else {
                returnsKeyboardAfterMouseUp = false;
                dismissDetails();
            }
            return true;
        }
        if (isCalendarWidgetFocused) {
            if (!m_calendarScreen && !(m_calendarPresentation.opensOnClick && m_liveCalendar)) {
                return false;
            }
            if (m_press || m_isCustomizing) {
                return false;
            }
            if (!m_calendarScreen) {
                openCalendarAgenda();
            } else {
                closeCalendarScreen();
            }
            return true;
        }
        return false;
    }
    return false;
}

} // namespace brenlux
