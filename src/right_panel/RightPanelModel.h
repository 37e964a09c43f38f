#pragma once

#include "services/updates/UpdateCenter.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "preferences/SettingsSections.h"
#include "services/RightPanelRecords.h"
#include "right_panel/details/CalendarCardContent.h"
#include "right_panel/details/DetailsCardContent.h"
#include "right_panel/details/NewCalendarEventDraft.h"
#include "right_panel/details/RightPanelDetailsTypes.h"
#include "services/PlayerCommand.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brenlux {

class CalendarEventCreating;
class SettingsModel;
class SidePanelController;

// The animation a published change is made with; views read it to animate the change.
struct RightPanelAnimation {
    enum class Kind { none, layoutSpring, ringModeSpring, ringFill, easeOut };
    Kind kind = Kind::none;
    // Spring response, or the duration of the ease-out ring fill, in seconds.
    double seconds = 0;

    static RightPanelAnimation none() { return {}; }
    bool operator==(const RightPanelAnimation&) const = default;
};

// Keys the panel handles itself.
enum class RightPanelKeyAction { moveUp, moveDown, escape, activate };

// The one object behind the right panel: the widgets in the user's order, the live values
// pushed into it, the panel's presentation state and the bookkeeping shared by reordering,
// customizing and the windows beside the panel. Every setter compares before it assigns,
// so an equal value changes nothing; each published change comes with the animation chosen
// for it (animation()). Main thread only; time comes from the injected clock and scheduler.
class RightPanelModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double ringFill READ ringFill NOTIFY changed)
    Q_PROPERTY(bool isCustomizing READ isCustomizing NOTIFY changed)
    Q_PROPERTY(bool liveMusicActive READ liveMusicActive NOTIFY changed)
    Q_PROPERTY(bool isActivityDetailsPinned READ isActivityDetailsPinned NOTIFY changed)
    Q_PROPERTY(int calendarSession READ calendarSession NOTIFY changed)
    Q_PROPERTY(double estimatedHeight READ estimatedHeight NOTIFY changed)
    Q_PROPERTY(double preferredPanelHeight READ preferredPanelHeight NOTIFY changed)
    // The customize popover's rows: raw widget names ("aiUsage"), shown, addable and announced.
    Q_PROPERTY(QStringList shownWidgetNames READ shownWidgetNames NOTIFY changed)
    Q_PROPERTY(QStringList inactiveWidgetNames READ inactiveWidgetNames NOTIFY changed)
    Q_PROPERTY(QStringList comingSoonWidgetNames READ comingSoonWidgetNames CONSTANT)

public:
    static constexpr double kSectionSpacing = 18;
    static constexpr double kDefaultResponse = 0.35;
    static constexpr double kRingFillSeconds = 0.8;

    RightPanelModel(std::optional<RightPanelOverview> data, std::vector<SettingsWidget> widgets,
                    Clock& clock = SystemClock::shared(), Scheduler& scheduler = QtScheduler::shared(),
                    QObject* parent = nullptr);
    ~RightPanelModel() override;

    // The animation of the last published change.
    const RightPanelAnimation& animation() const { return m_animation; }
    // The layout animation: none while hidden or with reduce motion, else a spring.
    RightPanelAnimation layoutAnimation() const;

    // Binding and lifecycle.
    void attach(SidePanelController& controller);
    static std::vector<SettingsWidget> inactiveWidgets(const WidgetSettings& settings);
    // Binds `widgets` and `inactiveWidgets` to the widget settings; repeats are dropped.
    void bindWidgetSettings(SettingsModel& settings);
    void receiveWidgets(const std::vector<SettingsWidget>& widgets);
    void receiveInactiveWidgets(const std::vector<SettingsWidget>& widgets);
    void panelOpening(bool animated);
    void panelOpened();
    void panelDidHide();
    void setRingFillWithoutAnimation(double fill);

    // Live values.
    void setLiveUsage(const std::optional<std::vector<UsageRing>>& rings);
    void setLiveActivity(const std::optional<std::vector<ActivityMonth>>& months, const std::optional<RightPanelActivityDay>& today);
    void setLiveCalendar(const std::optional<CalendarSummary>& summary);
    void setLiveMusic(const std::optional<NowPlaying>& nowPlaying);
    void setSetups(const std::map<SettingsWidget, RightPanelSetup>& setups);
    void setRingDisplay(const AIUsageRingDisplay& display);
    void setHeatmapDisplay(const ActivityHeatmapDisplay& display);
    void setUpdateCard(const std::optional<UpdateCardState>& card);

    // Sections and heights. The sections are built once per published change and kept until the
    // next one; the reference stays valid until then.
    const std::optional<std::vector<RightPanelSection>>& sections() const;
    static double sectionHeight(const RightPanelSection& section);
    static double estimatedPanelHeight(const std::optional<std::vector<RightPanelSection>>& sections);
    double estimatedHeight() const { return estimatedPanelHeight(sections()); }
    double sectionTop(SettingsWidget widget, bool settled) const;
    struct SectionMetrics {
        std::vector<double> heights;
        double spacing = kSectionSpacing;
    };
    SectionMetrics sectionMetrics() const;
    static std::vector<double> slotTops(const std::vector<double>& heights, double spacing);
    static double stackHeight(const std::vector<double>& heights, double spacing);
    double firstSectionGap() const;
    static double firstSectionGap(const std::optional<std::vector<RightPanelSection>>& sections);
    static int dropIndex(int from, const std::vector<double>& heights, double offset, double spacing);
    static std::optional<double> dropLineOffset(int from, int to, const std::vector<double>& heights, double spacing);

    void clearPress();

    // Pressing, dragging and keyboard moves of widget sections.
    static constexpr std::chrono::milliseconds kLiftDelay {300};
    bool canReorder() const;
    void pressBegan(SettingsWidget widget, std::optional<QPointF> point);
    void liftPress(int token);
    void focusLiftedWidget(SettingsWidget widget);
    void pressMoved(const RightPanelWidgetPress& press);
    void scrollPress(double delta);
    void pressEnded(bool overPanel, std::optional<QPointF> point);
    void commitMove(SettingsWidget widget, int index);
    void cancelPress();
    bool canMoveSelectedWidget(SettingsWidget widget, int offset) const;
    void moveSelectedWidget(SettingsWidget widget, int offset);
    void panelMouseDown();
    void panelMouseUp();
    bool handleKeyboardAction(RightPanelKeyAction action);
    const std::optional<SettingsWidget>& lastLiftedWidget() const { return m_lastLiftedWidget; }
    bool isActivityDayInView = true;
    bool isActivityDayFocused = false;
    bool isCalendarWidgetFocused = false;

    // Customizing and removal with undo.
    static constexpr std::chrono::seconds kUndoWindow {10};
    Q_INVOKABLE void beginCustomizing();
    Q_INVOKABLE void endCustomizing();
    void removeWidgetWithUndo(SettingsWidget widget);
    void addInactiveWidget(SettingsWidget widget);
    // The popover's buttons, by raw widget name; an unknown name does nothing.
    Q_INVOKABLE void removeWidgetNamed(const QString& name);
    Q_INVOKABLE void addWidgetNamed(const QString& name);
    Q_INVOKABLE QString widgetTitle(const QString& name) const;
    QStringList shownWidgetNames() const;
    QStringList inactiveWidgetNames() const;
    static QStringList comingSoonWidgetNames();
    void undoRemoval(const QUuid& id);
    void expireRemoval(const QUuid& id);
    std::optional<RightPanelPendingRemoval> latestPendingRemoval() const;
    double preferredPanelHeight() const;

    // The activity day: the heatmap cell under a point of the panel window, picking it, and
    // stepping the day by whole days.
    struct ActivityCell {
        int month = 0;
        int column = 0;
        int row = 0;
        bool operator==(const ActivityCell&) const = default;
    };
    std::optional<ActivityCell> activityCell(QPointF point) const;
    void selectActivityDay(std::optional<QPointF> point);
    void trackActivityPointer(std::optional<QPointF> point);
    bool stepActivityDay(int days);
    void setActivityDayHovered(bool hovered);
    std::optional<QPointF> lastActivityPointer;

    // Activity day checks.
    bool isCurrentActivityDay(const QString& id) const;
    void retargetActivityDetails(const QString& from, const QString& to);

    // Operations of the details and calendar windows (right_panel/details).
    void dismissDetails();
    void returnKeyboardWhenIdle(int token);
    void closeCalendarScreen();
    bool hasUsageRing(const QString& id) const;
    bool hasActivityDay() const;
    const std::vector<UsageRing>* currentRings() const;
    std::optional<RightPanelActivityDay> currentActivityDay() const;
    void resumeHoverDetails();
    void openActivityDetails();
    void openCalendarAgenda();
    bool calendarGoBack();
    bool hideShownDetails();
    bool isDetailsCardShown() const { return m_detailsSourceID.has_value(); }
    // `deferred`: the view reports a drawn position mid-animation, so a day that leaves the
    // viewport loses its card only when it is still out of view on the next turn.
    void updateActivityDayFrame(bool deferred = false);
    void layoutActivityDay(const QRectF& heatmapRect, bool deferred = false);
    void updateCalendarWidgetFrame(bool fromDrawnPosition = false);
    // Hover and keyboard focus of a ring or the activity day (by its id), and the pointer over
    // the shown card: a card shows 0.3 s after the pointer enters, at once on focus, and goes
    // 0.35 s after both have left; Escape's suppression lasts until they have.
    static constexpr std::chrono::milliseconds kDetailsShowDelay {300};
    static constexpr std::chrono::milliseconds kDetailsHideDelay {350};
    void setDetailsHover(const QString& id, bool hovering);
    void setDetailsFocus(const QString& id, bool focused);
    void setPointerOverDetailsCard(bool over);
    bool detailsMayShow(const QString& id) const;
    bool hasDetails(const QString& id) const;
    void showDetails(const std::optional<QString>& id);
    bool isActivityDayID(const QString& id) const;
    // The ring with that id while the AI usage widget is shown: live, else the snapshot's.
    std::optional<UsageRing> usageRing(const QString& id) const;
    // Frames of the ring row and the sections' visible area (panel window coordinates); a ring
    // or the day whose card shows is dismissed when it leaves that area.
    void updateUsageRowFrame(const QRectF& row);
    void updateSectionsViewport(const QRectF& viewport);
    bool isDetailsRingInView = true;

    // The contents of the cards beside the panel (right_panel/details), read on every use.
    std::optional<AIUsageCardContent> aiUsageCardContent() const;
    std::optional<ActivityDayCardContent> activityDayContent(const QString& id) const;
    std::optional<ActivityDayCardContent> activityDayCardContent() const;
    // The display settings; repeats change nothing.
    void applyAIUsageDisplaySettings(const AIUsageDisplaySettings& settings);
    void applyActivityPanelSettings(const ActivityPanelSettings& settings);
    void applyCalendarPresentation(const CalendarPresentation& presentation);
    // The calendar card: its agenda, what it shows now, and the tallest card the agenda leads to.
    std::optional<CalendarAgendaContent> calendarAgendaContent() const;
    std::optional<RightPanelCalendarCard> calendarCard() const;
    double tallestCalendarCardHeight() const;
    bool calendarUses24Hour() const;
    bool canCreateCalendarEvents() const;
    std::optional<CalendarSummary> currentCalendar() const;
    void openCalendarEvent(const QString& eventID, int session, bool focusesBackOnAppear);
    void calendarBackAction(int session);
    std::optional<RightPanelCalendarFocus> calendarFocus;
    std::optional<QString> calendarReturnFocus;
    bool calendarFocusesBackOnAppear = false;
    bool isCalendarInView = true;
    std::function<void(const QString&)> calendarActionObserver;
    double calendarAnimationResponse = kDefaultResponse;
    // The new-event sheet: opening and leaving it, and saving its draft into the chosen
    // calendar, which must be one of the writable calendars the creator lists.
    void openCalendarNewEvent(int session);
    void cancelCalendarNewEvent(int session);
    void saveCalendarNewEvent(const NewCalendarEventDraft& draft, int session, const QTimeZone& zone);
    NewCalendarEventDraft newCalendarEventDraft() const;
    const std::optional<QString>& newEventError() const { return m_newEventError; }
    // The spring screens change with; none while hidden or with reduce motion.
    RightPanelAnimation calendarAnimation() const;
    // The calendar window's height and the card's cut, as the window's controller placed it;
    // none while the window is hidden. The card's view and its hit test read it.
    const std::optional<RightPanelCalendarAssembly::Layout>& calendarLayout() const { return m_calendarLayout; }
    void setCalendarLayout(const std::optional<RightPanelCalendarAssembly::Layout>& layout);
    // Told the calendar card's height each time the card is drawn; never set by the model.
    std::function<void(double)> calendarHeightObserver;
    // The user's clock when the calendar follows the system's; set by tests.
    std::function<bool()> systemUses24Hour = [] { return systemUses24HourClock(); };

    // The model's clock.
    QDateTime now() const { return m_clock.now(); }

    // Published state.
    const std::optional<RightPanelOverview>& data() const { return m_data; }
    const std::vector<SettingsWidget>& widgets() const { return m_widgets; }
    const std::vector<SettingsWidget>& inactiveWidgetList() const { return m_inactiveWidgets; }
    const std::optional<std::vector<UsageRing>>& liveUsage() const { return m_liveUsage; }
    const std::optional<std::vector<ActivityMonth>>& liveActivity() const { return m_liveActivity; }
    const std::optional<RightPanelActivityDay>& liveActivityDay() const { return m_liveActivityDay; }
    const std::optional<CalendarSummary>& liveCalendar() const { return m_liveCalendar; }
    const std::optional<NowPlaying>& liveMusic() const { return m_liveMusic; }
    bool liveMusicActive() const { return m_liveMusicActive; }
    const std::map<SettingsWidget, RightPanelSetup>& setups() const { return m_setups; }
    const AIUsageRingDisplay& ringDisplay() const { return m_ringDisplay; }
    const ActivityHeatmapDisplay& heatmapDisplay() const { return m_heatmapDisplay; }
    RightPanelMusicState musicState() const { return m_musicState; }
    void setMusicState(RightPanelMusicState state);
    const std::optional<UpdateCardState>& updateCard() const { return m_updateCard; }
    double ringFill() const { return m_ringFill; }
    bool isPresented() const { return m_isPresented; }
    bool isPanelDrawn() const { return m_isPanelDrawn; }
    bool isCustomizing() const { return m_isCustomizing; }
    const std::vector<RightPanelPendingRemoval>& pendingRemovals() const { return m_pendingRemovals; }
    const std::optional<SettingsWidget>& selectedWidget() const { return m_selectedWidget; }
    const std::optional<RightPanelWidgetPress>& press() const { return m_press; }
    const std::map<SettingsWidget, double>& settleOffsets() const { return m_settleOffsets; }
    const std::optional<QString>& detailsSourceID() const { return m_detailsSourceID; }
    bool isActivityDetailsPinned() const { return m_isActivityDetailsPinned; }
    const std::optional<RightPanelCalendarScreen>& calendarScreen() const { return m_calendarScreen; }
    int calendarSession() const { return m_calendarSession; }
    const CalendarPresentation& calendarPresentation() const { return m_calendarPresentation; }
    const AIUsageDetailVisibility& detailVisibility() const { return m_detailVisibility; }
    const std::optional<QString>& activityAdjustedDayKey() const { return m_activityAdjustedDayKey; }
    bool activityDetailsEnabled() const { return m_activityDetailsEnabled; }
    void setActivityDetailsEnabled(bool enabled);
    const std::optional<QRectF>& sectionsViewport() const { return m_sectionsViewport; }
    const std::optional<double>& aiUsageTopInWindow() const { return m_aiUsageTopInWindow; }
    const std::optional<QRectF>& detailsRingFrame() const { return m_detailsRingFrame; }
    bool isPointerOverDetailsCard() const { return m_isPointerOverDetailsCard; }
    bool isDetailsSuppressed() const { return m_isDetailsSuppressed; }

    // Actions set by the application; an empty one does nothing.
    std::function<void(PlayerCommand)> musicCommand;
    std::function<void()> musicAllowControl;
    std::function<void()> musicOutput;
    std::function<void(double)> musicSeek;
    std::function<void(const RightPanelSetup&)> performSetup;
    std::function<void(const QUrl&)> openMeeting;
    std::function<void()> openCalendarApp;
    std::function<void()> openSettings;
    std::function<void()> openLibrary;
    std::function<bool()> reduceMotion;
    std::function<void(SettingsWidget, int)> moveWidget;
    std::function<void(SettingsWidget)> addWidget;
    std::function<void(SettingsWidget)> removeWidget;
    std::function<void()> requestKeyboardInput;
    std::function<void()> releaseKeyboardFocus;
    std::function<void()> installUpdate;
    std::function<void()> dismissUpdate;
    std::shared_ptr<CalendarEventCreating> calendarCreator;
    std::function<void()> moveToLeftPanel;
    std::function<void()> closeOnEscape;
    // Whether a point (panel content, origin top left) lies inside the drawn panel.
    std::function<bool(QPointF)> isOverPanel;
    std::function<void()> takeKeyboardForPin;
    std::function<void()> returnKeyboardAfterPin;
    std::function<std::optional<RightPanelActivityDay>(int month, int column, int row)> activityDayLookup;
    std::function<std::optional<RightPanelActivityDay>(const QString& dayKey)> activityDayForDate;
    std::function<void()> activityAnchorChanged;
    std::function<void()> calendarAnchorChanged;
    // Told each ring's drawn end, and each widget's placement; never set by the model.
    std::function<void(const QString&, double)> ringArcObserver;
    std::function<void(SettingsWidget, double)> placementObserver;
    double layoutAnimationResponse = kDefaultResponse;

    // Frames reported by the views, in panel window coordinates.
    std::optional<QRectF> sectionsContainerFrame;
    std::optional<double> activityDrawnTop;
    std::optional<double> calendarDrawnTop;
    bool isPointerOverActivityDay = false;
    bool returnsKeyboardAfterMouseUp = false;

    // Read back by tests and the details windows.
    std::optional<double> activityTopInWindow() const { return m_activityTopInWindow; }
    std::optional<QRectF> activityHeatmapRect() const { return m_activityHeatmapRect; }
    std::optional<QRectF> activityDayFrame() const { return m_activityDayFrame; }
    std::optional<double> calendarTopInWindow() const { return m_calendarTopInWindow; }
    std::optional<QRectF> calendarWidgetFrame() const { return m_calendarWidgetFrame; }
    std::optional<double> activityGridInsetDrawn() const { return m_activityGridInsetDrawn; }
    void setActivityGridInsetDrawn(std::optional<double> inset) { m_activityGridInsetDrawn = inset; }
    // Told the heatmap grid's leading inset each time a different one is drawn (every frame of
    // its slide), with the activity day's frame laid out for it; never set by the model.
    std::function<void(double, std::optional<QRectF>)> activityGridInsetObserver;
    const std::optional<QString>& detailsHoverSource() const { return m_detailsHoverSource; }
    const std::optional<QString>& detailsFocusSource() const { return m_detailsFocusSource; }
    int detailsShowToken() const { return m_detailsShowToken; }
    int detailsHideToken() const { return m_detailsHideToken; }
    int keyboardReturnToken() const { return m_keyboardReturnToken; }

    // Test and view hooks for state other parts of the panel drive.
    void setPress(const std::optional<RightPanelWidgetPress>& press, RightPanelAnimation animation = {});
    void setSelectedWidget(const std::optional<SettingsWidget>& widget);
    void setSettleOffset(SettingsWidget widget, std::optional<double> offset);
    void setDetailsSources(std::optional<QString> shown, std::optional<QString> hover, std::optional<QString> focus);
    void setActivityDetailsPinned(bool pinned);
    void setCalendarScreen(std::optional<RightPanelCalendarScreen> screen);
    void setCalendarPresentation(const CalendarPresentation& presentation);
    void setCustomizing(bool customizing);

signals:
    void changed();

private:
    bool motionReduced() const { return reduceMotion && reduceMotion(); }
    void publish(RightPanelAnimation animation);
    std::optional<std::vector<RightPanelSection>> buildSections() const;
    // Publishes every change `change` makes (also through the settings) with `animation`.
    void withAnimation(RightPanelAnimation animation, const std::function<void()>& change);
    void schedule(std::chrono::milliseconds delay, std::function<void()> action);
    void cancelPressForDisplayChange();
    void dismissDetailsIfAny(const std::function<bool(const QString&)>& names);
    void setLiveActivityDay(const RightPanelActivityDay& day);
    void layOutActivityDayAgain();
    void scheduleDetailsHide(std::chrono::milliseconds delay);
    void updateCalendarInView();
    void applyInView(bool& flag, const std::optional<QRectF>& frame, const std::function<bool(const QString&)>& names,
                     bool deferred = false);

    Clock& m_clock;
    Scheduler& m_scheduler;
    std::vector<std::pair<std::shared_ptr<bool>, Subscription>> m_timers;

    std::optional<RightPanelOverview> m_data;
    std::vector<SettingsWidget> m_widgets;
    std::vector<SettingsWidget> m_inactiveWidgets;
    std::optional<std::vector<UsageRing>> m_liveUsage;
    std::optional<std::vector<ActivityMonth>> m_liveActivity;
    std::optional<RightPanelActivityDay> m_liveActivityDay;
    std::optional<CalendarSummary> m_liveCalendar;
    std::optional<NowPlaying> m_liveMusic;
    bool m_liveMusicActive = false;
    std::map<SettingsWidget, RightPanelSetup> m_setups;
    AIUsageRingDisplay m_ringDisplay;
    ActivityHeatmapDisplay m_heatmapDisplay;
    RightPanelMusicState m_musicState = RightPanelMusicState::nowPlaying;
    std::optional<UpdateCardState> m_updateCard;
    RightPanelAnimation m_animation;
    std::optional<RightPanelAnimation> m_transaction;
    // The sections as last built; cleared by every published change (which every change of
    // what they are built from is).
    mutable std::optional<std::optional<std::vector<RightPanelSection>>> m_sections;
    double m_ringFill = 0;
    bool m_isPresented = false;
    bool m_isPanelDrawn = false;
    bool m_isCustomizing = false;
    std::vector<RightPanelPendingRemoval> m_pendingRemovals;
    Subscription m_subscription;
    Subscription m_inactiveSubscription;

    std::optional<SettingsWidget> m_selectedWidget;
    std::optional<RightPanelWidgetPress> m_press;
    std::map<SettingsWidget, double> m_settleOffsets;
    std::optional<SettingsWidget> m_lastLiftedWidget;
    int m_nextPressToken = 0;
    bool m_pressedSinceMouseDown = false;
    std::optional<SettingsWidget> m_pressedWidgetSinceMouseDown;
    bool m_calendarWasOpenAtMouseDown = false;
    bool m_pressStartedOnActivityDay = false;
    bool m_isMouseDownInPanel = false;

    AIUsageDetailVisibility m_detailVisibility;
    std::optional<QString> m_detailsSourceID;
    std::optional<QString> m_detailsHoverSource;
    std::optional<QString> m_detailsFocusSource;
    int m_detailsShowToken = 0;
    int m_detailsHideToken = 0;
    int m_keyboardReturnToken = 0;
    bool m_isActivityDetailsPinned = false;
    bool m_isDetailsSuppressed = false;
    bool m_isPointerOverDetailsCard = false;
    bool m_activityDetailsEnabled = false;
    std::optional<QRectF> m_sectionsViewport;
    std::optional<double> m_aiUsageTopInWindow;
    std::optional<QRectF> m_detailsRingFrame;
    std::optional<double> m_activityTopInWindow;
    std::optional<QRectF> m_activityHeatmapRect;
    std::optional<QRectF> m_activityDayFrame;
    std::optional<double> m_activityGridInsetDrawn;
    std::optional<QString> m_activityAdjustedDayKey;

    CalendarPresentation m_calendarPresentation;
    std::optional<RightPanelCalendarScreen> m_calendarScreen;
    std::optional<QString> m_newEventError;
    int m_calendarSession = 0;
    std::optional<double> m_calendarTopInWindow;
    std::optional<QRectF> m_calendarWidgetFrame;
    std::optional<RightPanelCalendarAssembly::Layout> m_calendarLayout;
};

} // namespace brenlux
