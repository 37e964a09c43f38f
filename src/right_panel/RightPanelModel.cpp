#include "right_panel/RightPanelModel.h"

#include "core/Observe.h"
#include "panels/SidePanelController.h"
#include "preferences/SettingsModel.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

bool contains(const std::vector<SettingsWidget>& widgets, SettingsWidget widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

} // namespace

RightPanelModel::RightPanelModel(std::optional<RightPanelOverview> data, std::vector<SettingsWidget> widgets,
                                 Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_data(std::move(data))
    , m_widgets(std::move(widgets))
{
}

RightPanelModel::~RightPanelModel() = default;

void RightPanelModel::publish(RightPanelAnimation animation)
{
    m_sections.reset();
    m_animation = m_transaction.value_or(animation);
    emit changed();
}

void RightPanelModel::withAnimation(RightPanelAnimation animation, const std::function<void()>& change)
{
    const auto outer = m_transaction;
    m_transaction = animation;
    change();
    m_transaction = outer;
}

void RightPanelModel::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    std::erase_if(m_timers, [](const auto& timer) { return *timer.first; });
    auto fired = std::make_shared<bool>(false);
    auto subscription = m_scheduler.schedule(delay, [fired, action = std::move(action)] {
        *fired = true;
        action();
    });
    m_timers.emplace_back(std::move(fired), std::move(subscription));
}

RightPanelAnimation RightPanelModel::layoutAnimation() const
{
    if (!m_isPresented || motionReduced()) {
        return RightPanelAnimation::none();
    }
    return {RightPanelAnimation::Kind::layoutSpring, layoutAnimationResponse};
}

// --- binding and lifecycle ---

void RightPanelModel::attach(SidePanelController& controller)
{
    QPointer<RightPanelModel> self(this);
    controller.addOpeningObserver([self](bool animated) {
        if (self) {
            self->panelOpening(animated);
        }
    });
    controller.addPhaseObserver([self](SidePanelController::Phase phase) {
        if (self && phase == SidePanelController::Phase::hidden) {
            self->m_isPanelDrawn = false;
            self->setRingFillWithoutAnimation(0);
        }
    });
}

std::vector<SettingsWidget> RightPanelModel::inactiveWidgets(const WidgetSettings& settings)
{
    auto available = settings.availableWidgets();
    std::erase_if(available, [](SettingsWidget widget) { return SettingsWidgets::isComingSoon(widget); });
    return available;
}

void RightPanelModel::bindWidgetSettings(SettingsModel& settings)
{
    QPointer<RightPanelModel> self(this);
    m_inactiveSubscription = followDistinct(&settings, &SettingsModel::widgets, &SettingsModel::widgetsChanged,
                                            &inactiveWidgets, [self](const std::vector<SettingsWidget>& inactive) {
                                                if (self) {
                                                    self->receiveInactiveWidgets(inactive);
                                                }
                                            });
    // The first value goes through the receiver too, so a model made with another order follows
    // the settings at once.
    m_subscription
        = followDistinct(&settings, &SettingsModel::widgets, &SettingsModel::widgetsChanged,
                         &WidgetSettings::visibleWidgets, [self](const std::vector<SettingsWidget>& visible) {
                             if (self) {
                                 self->receiveWidgets(visible);
                             }
                         });
}

void RightPanelModel::receiveWidgets(const std::vector<SettingsWidget>& widgets)
{
    if (widgets == m_widgets) {
        return;
    }
    m_widgets = widgets;
    publish(RightPanelAnimation::none());

    // A press that began on another order no longer matches what is drawn.
    if (m_press && m_press->items != m_widgets) {
        cancelPressForDisplayChange();
    }
    if (m_selectedWidget && !contains(m_widgets, *m_selectedWidget)) {
        m_selectedWidget.reset();
        publish(RightPanelAnimation::none());
        if (releaseKeyboardFocus) {
            releaseKeyboardFocus();
        }
    }
    if (!contains(m_widgets, SettingsWidget::aiUsage)) {
        dismissDetailsIfAny([this](const QString& id) { return hasUsageRing(id); });
    }
    if (!contains(m_widgets, SettingsWidget::activity)) {
        dismissDetailsIfAny([this](const QString& id) { return isCurrentActivityDay(id); });
    }
    if (!contains(m_widgets, SettingsWidget::calendar)) {
        closeCalendarScreen();
    }
    updateActivityDayFrame();
    updateCalendarWidgetFrame();
    const auto before = m_pendingRemovals.size();
    std::erase_if(m_pendingRemovals, [this](const RightPanelPendingRemoval& removal) { return contains(m_widgets, removal.widget); });
    if (m_pendingRemovals.size() != before) {
        publish(RightPanelAnimation::none());
    }
}

void RightPanelModel::receiveInactiveWidgets(const std::vector<SettingsWidget>& widgets)
{
    if (widgets == m_inactiveWidgets) {
        return;
    }
    m_inactiveWidgets = widgets;
    publish(RightPanelAnimation::none());
}

void RightPanelModel::dismissDetailsIfAny(const std::function<bool(const QString&)>& names)
{
    for (const auto* source : {&m_detailsSourceID, &m_detailsHoverSource, &m_detailsFocusSource}) {
        if (*source && names(**source)) {
            dismissDetails();
            return;
        }
    }
}

void RightPanelModel::cancelPressForDisplayChange()
{
    if (!m_press) {
        return;
    }
    auto press = *m_press;
    if (press.phase == RightPanelWidgetPress::Phase::lifted) {
        press.isCancelled = true;
    } else {
        press.phase = RightPanelWidgetPress::Phase::ignored;
    }
    setPress(press);
}

void RightPanelModel::panelOpening(bool animated)
{
    m_isPanelDrawn = true;
    if (!animated || motionReduced() || !contains(m_widgets, SettingsWidget::aiUsage) || !m_data) {
        setRingFillWithoutAnimation(1);
        return;
    }
    if (m_ringFill != 1) {
        m_ringFill = 1;
        publish({RightPanelAnimation::Kind::ringFill, kRingFillSeconds});
    }
}

void RightPanelModel::panelOpened()
{
    m_isPresented = true;
    m_isPanelDrawn = true;
    if (m_ringFill < 1) {
        setRingFillWithoutAnimation(1);
    }
    // A ring or day the pointer came to rest on while the panel opened had its card refused
    // then: it gets it now, as if the pointer had just come in.
    if (m_detailsHoverSource && m_detailsSourceID != m_detailsHoverSource) {
        const QString id = *m_detailsHoverSource;
        setDetailsHover(id, true);
    }
}

void RightPanelModel::panelDidHide()
{
    m_isPresented = false;
    if (m_press) {
        setPress(std::nullopt);
    }
    if (m_selectedWidget) {
        m_selectedWidget.reset();
        publish(RightPanelAnimation::none());
        if (releaseKeyboardFocus) {
            releaseKeyboardFocus();
        }
    }
    if (m_isCustomizing) {
        endCustomizing();
    }
    dismissDetails();
    closeCalendarScreen();
}

void RightPanelModel::setRingFillWithoutAnimation(double fill)
{
    if (fill == m_ringFill) {
        return;
    }
    m_ringFill = fill;
    publish(RightPanelAnimation::none());
}

// --- live values ---

void RightPanelModel::setLiveUsage(const std::optional<std::vector<UsageRing>>& rings)
{
    // An empty list is no rings.
    std::optional<std::vector<UsageRing>> value = rings && rings->empty() ? std::nullopt : rings;
    if (value == m_liveUsage) {
        return;
    }
    m_liveUsage = std::move(value);
    publish(layoutAnimation());
    if (!m_liveUsage) {
        dismissDetails();
    }
}

void RightPanelModel::setLiveCalendar(const std::optional<CalendarSummary>& summary)
{
    if (summary == m_liveCalendar) {
        return;
    }
    m_liveCalendar = summary;
    publish(layoutAnimation());
    if (!m_liveCalendar) {
        closeCalendarScreen();
    }
}

void RightPanelModel::setSetups(const std::map<SettingsWidget, RightPanelSetup>& setups)
{
    if (setups == m_setups) {
        return;
    }
    m_setups = setups;
    publish(layoutAnimation());
}

void RightPanelModel::setLiveMusic(const std::optional<NowPlaying>& nowPlaying)
{
    if (m_liveMusicActive && nowPlaying == m_liveMusic) {
        return;
    }
    if (m_liveMusicActive && nowPlaying.has_value() == m_liveMusic.has_value()) {
        // Only the track's content changed (the per-second time): no layout movement.
        m_liveMusic = nowPlaying;
        publish(RightPanelAnimation::none());
        return;
    }
    m_liveMusicActive = true;
    m_liveMusic = nowPlaying;
    publish(layoutAnimation());
}

void RightPanelModel::setMusicState(RightPanelMusicState state)
{
    if (state == m_musicState) {
        return;
    }
    m_musicState = state;
    publish(layoutAnimation());
}

void RightPanelModel::setUpdateCard(const std::optional<UpdateCardState>& card)
{
    if (card == m_updateCard) {
        return;
    }
    m_updateCard = card;
    publish(RightPanelAnimation::none());
}

void RightPanelModel::setLiveActivity(const std::optional<std::vector<ActivityMonth>>& months,
                                      const std::optional<RightPanelActivityDay>& today)
{
    std::optional<RightPanelActivityDay> stored = today;
    const auto& old = m_liveActivityDay;
    const bool dayChanged = old && (!today || old->id != today->id || old->dateKey != today->dateKey);
    if (dayChanged) {
        enum class Step { keep, follow, letGo };
        Step step = Step::keep;
        const bool shownIsOld = m_detailsSourceID == old->id;
        if (!isPointerOverActivityDay && !m_isActivityDetailsPinned) {
            if (shownIsOld) {
                step = old->dateKey ? Step::follow : Step::letGo;
            } else if (old->dateKey && m_activityAdjustedDayKey == old->dateKey) {
                step = Step::follow;
            }
        } else {
            step = old->dateKey ? Step::follow : Step::letGo;
        }
        if (step == Step::follow) {
            std::optional<RightPanelActivityDay> found;
            if (activityDayForDate) {
                found = activityDayForDate(*old->dateKey);
            }
            if (found) {
                if (found->id != old->id && shownIsOld) {
                    retargetActivityDetails(old->id, found->id);
                }
                stored = found;
            } else {
                step = Step::letGo;
            }
        }
        if (step == Step::letGo) {
            m_activityAdjustedDayKey.reset();
            if (m_isActivityDetailsPinned) {
                returnsKeyboardAfterMouseUp = false;
                dismissDetails();
            } else if (shownIsOld) {
                const QString oldID = old->id;
                dismissDetailsIfAny([oldID](const QString& id) { return id == oldID; });
            }
        }
    }
    if (m_liveActivity == months && m_liveActivityDay == stored) {
        return;
    }
    m_liveActivity = months;
    m_liveActivityDay = stored;
    publish(RightPanelAnimation::none());
    layOutActivityDayAgain();
}

void RightPanelModel::layOutActivityDayAgain()
{
    if (!m_activityHeatmapRect) {
        updateActivityDayFrame();
    } else {
        layoutActivityDay(*m_activityHeatmapRect);
    }
}

void RightPanelModel::setRingDisplay(const AIUsageRingDisplay& display)
{
    if (display == m_ringDisplay) {
        return;
    }
    const bool percentageChanged = display.showsPercentage != m_ringDisplay.showsPercentage;
    const bool modeChanged = display.mode != m_ringDisplay.mode;
    if (percentageChanged && contains(m_widgets, SettingsWidget::aiUsage) && m_press) {
        cancelPressForDisplayChange();
    }
    if (percentageChanged) {
        m_ringDisplay.showsPercentage = display.showsPercentage;
        publish(layoutAnimation());
    }
    if (modeChanged) {
        m_ringDisplay = display;
        const bool animate = m_isPanelDrawn && !motionReduced();
        publish(animate ? RightPanelAnimation {RightPanelAnimation::Kind::ringModeSpring, kDefaultResponse}
                        : RightPanelAnimation::none());
    }
    updateActivityDayFrame();
    updateCalendarWidgetFrame();
}

void RightPanelModel::setHeatmapDisplay(const ActivityHeatmapDisplay& display)
{
    if (display == m_heatmapDisplay) {
        return;
    }
    if (display.showsMonthLabels != m_heatmapDisplay.showsMonthLabels && contains(m_widgets, SettingsWidget::activity)
        && m_press) {
        cancelPressForDisplayChange();
    }
    const bool layoutChanges = display.showsMonthLabels != m_heatmapDisplay.showsMonthLabels
        || display.showsWeekdayLabels != m_heatmapDisplay.showsWeekdayLabels;
    const auto animation = layoutChanges ? layoutAnimation() : RightPanelAnimation::none();
    m_heatmapDisplay = display;
    if (layoutAnimation().kind == RightPanelAnimation::Kind::none) {
        m_activityGridInsetDrawn.reset();
    }
    publish(animation);
    updateActivityDayFrame();
    updateCalendarWidgetFrame();
}

// --- sections and heights ---

const std::optional<std::vector<RightPanelSection>>& RightPanelModel::sections() const
{
    if (!m_sections) {
        m_sections = buildSections();
    }
    return *m_sections;
}

std::optional<std::vector<RightPanelSection>> RightPanelModel::buildSections() const
{
    // The music value: absent until the live source has spoken, then the live value (maybe none).
    const bool musicSpoke = m_liveMusicActive;
    if (!m_data && !m_liveCalendar && !m_liveUsage && m_setups.empty() && !musicSpoke && !m_liveActivity) {
        return std::nullopt;
    }
    auto setupFor = [this](SettingsWidget widget) -> std::optional<RightPanelSection> {
        auto found = m_setups.find(widget);
        if (found == m_setups.end()) {
            return std::nullopt;
        }
        return RightPanelSection {RightPanelSection::Setup {found->second}};
    };
    std::vector<RightPanelSection> result;
    for (SettingsWidget widget : m_widgets) {
        std::optional<RightPanelSection> section;
        switch (widget) {
        case SettingsWidget::aiUsage:
            if (m_liveUsage) {
                section = RightPanelSection {RightPanelSection::AIUsage {*m_liveUsage, m_ringDisplay}};
            } else if (m_data) {
                section = RightPanelSection {RightPanelSection::AIUsage {m_data->usage, m_ringDisplay}};
            } else {
                section = setupFor(widget);
            }
            break;
        case SettingsWidget::activity:
            if (m_liveActivity) {
                section = RightPanelSection {RightPanelSection::Activity {*m_liveActivity, m_heatmapDisplay}};
            } else if (m_data) {
                section = RightPanelSection {RightPanelSection::Activity {m_data->activity, m_heatmapDisplay}};
            }
            break;
        case SettingsWidget::calendar:
            if (m_liveCalendar) {
                section = RightPanelSection {RightPanelSection::Calendar {*m_liveCalendar}};
            } else if (!m_data) {
                section = setupFor(widget);
            } else {
                section = RightPanelSection {RightPanelSection::Calendar {m_data->calendar}};
            }
            break;
        case SettingsWidget::music:
            if (musicSpoke) {
                section = RightPanelSection {RightPanelSection::Music {m_liveMusic}};
            } else if (m_data) {
                section = RightPanelSection {RightPanelSection::Music {
                    m_musicState == RightPanelMusicState::nothingPlaying ? std::nullopt
                                                                          : std::optional<NowPlaying>(m_data->nowPlaying)}};
            }
            break;
        case SettingsWidget::focusTimer:
        case SettingsWidget::downloads:
        case SettingsWidget::systemStats:
            break;
        }
        if (section) {
            result.push_back(std::move(*section));
        }
    }
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

double RightPanelModel::sectionHeight(const RightPanelSection& section)
{
    struct Visitor {
        double operator()(const RightPanelSection::AIUsage& s) const { return s.display.showsPercentage ? 67 : 44; }
        double operator()(const RightPanelSection::Activity& s) const { return s.display.showsMonthLabels ? 108 : 87; }
        double operator()(const RightPanelSection::Calendar&) const { return 120; }
        double operator()(const RightPanelSection::Music& s) const { return s.nowPlaying ? 86 : 100; }
        double operator()(const RightPanelSection::Setup&) const { return 100; }
    };
    return std::visit(Visitor {}, section.content);
}

double RightPanelModel::firstSectionGap(const std::optional<std::vector<RightPanelSection>>& sections)
{
    if (!sections || sections->empty()) {
        return 0;
    }
    return sections->front().isAIUsageOrClaudeSetup() ? 12 : 18;
}

double RightPanelModel::firstSectionGap() const
{
    return firstSectionGap(sections());
}

double RightPanelModel::estimatedPanelHeight(const std::optional<std::vector<RightPanelSection>>& sections)
{
    if (!sections) {
        return 443;
    }
    if (sections->empty()) {
        return 208;
    }
    double height = 156 + firstSectionGap(sections);
    for (std::size_t i = 0; i < sections->size(); ++i) {
        height += (i == 0 ? 0 : kSectionSpacing) + sectionHeight((*sections)[i]);
    }
    return height + 18 + 34;
}

RightPanelModel::SectionMetrics RightPanelModel::sectionMetrics() const
{
    SectionMetrics metrics;
    if (const auto& list = sections()) {
        for (const auto& section : *list) {
            metrics.heights.push_back(sectionHeight(section));
        }
    }
    return metrics;
}

std::vector<double> RightPanelModel::slotTops(const std::vector<double>& heights, double spacing)
{
    std::vector<double> tops;
    tops.reserve(heights.size());
    double top = 0;
    for (double height : heights) {
        tops.push_back(top);
        top += height + spacing;
    }
    return tops;
}

double RightPanelModel::stackHeight(const std::vector<double>& heights, double spacing)
{
    if (heights.empty()) {
        return 0;
    }
    double sum = 0;
    for (double height : heights) {
        sum += height;
    }
    return sum + spacing * static_cast<double>(heights.size() - 1);
}

int RightPanelModel::dropIndex(int from, const std::vector<double>& heights, double offset, double spacing)
{
    const int count = static_cast<int>(heights.size());
    if (count <= 1 || from < 0 || from >= count) {
        return count <= 1 ? 0 : std::clamp(from, 0, count - 1);
    }
    const auto tops = slotTops(heights, spacing);
    const double dragged = tops[from] + offset;
    int best = 0;
    double bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const double candidate = i <= from ? tops[i] : tops[i] + heights[i] - heights[from];
        const double distance = std::abs(candidate - dragged);
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<double> RightPanelModel::dropLineOffset(int from, int to, const std::vector<double>& heights, double spacing)
{
    const int count = static_cast<int>(heights.size());
    if (from == to || to < 0 || to >= count) {
        return std::nullopt;
    }
    const auto tops = slotTops(heights, spacing);
    if (from < to) {
        return tops[to] + heights[to] + spacing / 2;
    }
    return tops[to] - spacing / 2;
}

double RightPanelModel::sectionTop(SettingsWidget widget, bool settled) const
{
    const auto& list = sections();
    std::vector<double> heights;
    if (list) {
        for (const auto& section : *list) {
            heights.push_back(sectionHeight(section));
        }
    }
    const auto tops = slotTops(heights, kSectionSpacing);
    // The widget's position among the sections: a shown widget without a section (no rings
    // and no set-up card yet) takes no slot, so the widgets after it are not pushed down.
    int index = -1;
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].id() == widget) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    if (index < 0) {
        return 0;
    }
    const double base = firstSectionGap(list) + tops[index];
    double top = base;
    if (m_press && m_press->phase == RightPanelWidgetPress::Phase::lifted && !m_press->isCancelled && !motionReduced()) {
        const double offset = m_press->translation + m_press->scrollDelta;
        if (widget == m_press->widget) {
            top = base + offset;
        } else {
            const int from = m_press->from;
            if (from >= 0 && from < static_cast<int>(heights.size())) {
                const int to = dropIndex(from, heights, offset, kSectionSpacing);
                const double shift = heights[from] + kSectionSpacing;
                if (from < index && index <= to) {
                    top = base - shift;
                } else if (to <= index && index < from) {
                    top = base + shift;
                }
            }
        }
    }
    if (settled) {
        auto found = m_settleOffsets.find(widget);
        if (found != m_settleOffsets.end()) {
            top += found->second;
        }
    }
    return top;
}

void RightPanelModel::clearPress()
{
    if (m_press) {
        setPress(std::nullopt, layoutAnimation());
    }
}

// --- state other parts drive ---

void RightPanelModel::setPress(const std::optional<RightPanelWidgetPress>& press, RightPanelAnimation animation)
{
    if (press == m_press) {
        return;
    }
    m_press = press;
    publish(animation);
}

void RightPanelModel::setSelectedWidget(const std::optional<SettingsWidget>& widget)
{
    if (widget == m_selectedWidget) {
        return;
    }
    m_selectedWidget = widget;
    publish(RightPanelAnimation::none());
}

void RightPanelModel::setSettleOffset(SettingsWidget widget, std::optional<double> offset)
{
    if (offset) {
        m_settleOffsets[widget] = *offset;
    } else if (m_settleOffsets.erase(widget) == 0) {
        return;
    }
    publish(RightPanelAnimation::none());
}

void RightPanelModel::setDetailsSources(std::optional<QString> shown, std::optional<QString> hover,
                                        std::optional<QString> focus)
{
    m_detailsSourceID = std::move(shown);
    m_detailsHoverSource = std::move(hover);
    m_detailsFocusSource = std::move(focus);
    publish(RightPanelAnimation::none());
}

void RightPanelModel::setActivityDetailsPinned(bool pinned)
{
    if (pinned == m_isActivityDetailsPinned) {
        return;
    }
    m_isActivityDetailsPinned = pinned;
    publish(RightPanelAnimation::none());
}

void RightPanelModel::setCalendarScreen(std::optional<RightPanelCalendarScreen> screen)
{
    if (screen == m_calendarScreen) {
        return;
    }
    ++m_calendarSession;
    m_calendarScreen = screen;
    publish(calendarAnimation());
}

RightPanelAnimation RightPanelModel::calendarAnimation() const
{
    if (!m_isPresented || motionReduced()) {
        return RightPanelAnimation::none();
    }
    const double response = calendarAnimationResponse == kDefaultResponse ? layoutAnimationResponse : calendarAnimationResponse;
    return RightPanelAnimation {RightPanelAnimation::Kind::layoutSpring, response};
}

void RightPanelModel::setCalendarPresentation(const CalendarPresentation& presentation)
{
    if (presentation == m_calendarPresentation) {
        return;
    }
    m_calendarPresentation = presentation;
    publish(RightPanelAnimation::none());
}

void RightPanelModel::setCustomizing(bool customizing)
{
    if (customizing == m_isCustomizing) {
        return;
    }
    m_isCustomizing = customizing;
    publish(layoutAnimation());
}

// --- activity day checks ---

std::optional<RightPanelActivityDay> RightPanelModel::currentActivityDay() const
{
    if (m_liveActivityDay) {
        return m_liveActivityDay;
    }
    return m_data ? m_data->activityDay : std::nullopt;
}

bool RightPanelModel::isCurrentActivityDay(const QString& id) const
{
    const auto day = currentActivityDay();
    return day && day->id == id;
}

void RightPanelModel::retargetActivityDetails(const QString& from, const QString& to)
{
    bool published = false;
    if (m_detailsSourceID == from) {
        m_detailsSourceID = to;
        published = true;
    }
    if (m_detailsHoverSource == from) {
        m_detailsHoverSource = to;
    }
    if (m_detailsFocusSource == from) {
        m_detailsFocusSource = to;
    }
    if (published) {
        publish(RightPanelAnimation::none());
    }
}

} // namespace brenlux
