#include "right_panel/details/RightPanelCalendarController.h"

#include "panels/CompanionWindowMover.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/SidePanelController.h"
#include "io/calendar/CalendarRecords.h"
#include "right_panel/RightPanelModel.h"

#include <QKeyEvent>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brenlux {

namespace {

QString markerName(EventMarker marker)
{
    switch (marker) {
    case EventMarker::blue: return QStringLiteral("blue");
    case EventMarker::violet: return QStringLiteral("violet");
    case EventMarker::magenta: return QStringLiteral("magenta");
    }
    return QStringLiteral("blue");
}

NewCalendarEventDraft draftFrom(const QVariantMap& map)
{
    NewCalendarEventDraft draft;
    draft.title = map.value(QStringLiteral("title")).toString();
    draft.isAllDay = map.value(QStringLiteral("allDay")).toBool();
    draft.day = map.value(QStringLiteral("day")).toDate();
    const int start = map.value(QStringLiteral("start")).toInt();
    const int end = map.value(QStringLiteral("end")).toInt();
    draft.start = QTime(std::clamp(start / 60, 0, 23), std::clamp(start % 60, 0, 59));
    draft.end = QTime(std::clamp(end / 60, 0, 23), std::clamp(end % 60, 0, 59));
    const QString calendarID = map.value(QStringLiteral("calendarID")).toString();
    if (!calendarID.isEmpty()) {
        draft.calendarID = calendarID;
    }
    return draft;
}

} // namespace

RightPanelCalendarController::RightPanelCalendarController(RightPanelModel* model,
                                                           std::unique_ptr<LeftPanelToastWindow> window,
                                                           KeyWindowSystem* keys, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_window(std::move(window))
    , m_scheduler(scheduler)
{
    if (keys != nullptr) {
        m_keys = std::make_unique<PanelKeyboardHandoff>(m_window.get(), *keys);
    }
    m_window->installEventFilter(this);
    QPointer<RightPanelCalendarController> self(this);
    // Another window became active: a turn later, unless the card got the keyboard back, the
    // calendar closes.
    connect(m_window.get(), &QWindow::activeChanged, this, [this, self] {
        if (m_window->isActive() || !m_model || !m_model->calendarScreen()) {
            return;
        }
        m_resignTask = m_scheduler.schedule(std::chrono::milliseconds(0), [self] {
            if (self && self->m_model && !self->m_window->isActive() && self->m_model->calendarScreen()) {
                self->m_model->closeCalendarScreen();
            }
        });
    });
    if (!m_model) {
        return;
    }
    m_wasOpen = m_model->calendarScreen().has_value();
    connect(m_model, &RightPanelModel::changed, this, &RightPanelCalendarController::modelChanged);
    m_model->calendarAnchorChanged = [self] {
        if (self && self->m_placement) {
            self->m_placement->reposition();
        }
    };
}

RightPanelCalendarController::~RightPanelCalendarController()
{
    if (m_model) {
        m_model->calendarAnchorChanged = nullptr;
    }
}

void RightPanelCalendarController::attach(SidePanelController* panel)
{
    if (panel == nullptr || m_placement) {
        return;
    }
    m_panel = panel;
    QPointer<RightPanelCalendarController> self(this);
    m_placement = new CompanionPlacement(
        m_window.get(), panel, CompanionPlacement::Presence::onRequest,
        [self](const CompanionPlacement::Anchor& anchor) -> std::optional<QRectF> {
            return self ? self->frameRule(anchor) : std::nullopt;
        },
        this);
    panel->addPhaseObserver([self](SidePanelController::Phase phase) {
        if (self && phase == SidePanelController::Phase::hidden) {
            self->hide();
        }
    });
}

std::optional<RightPanelCalendarController::Assembly>
RightPanelCalendarController::assemble(const CompanionPlacement::Anchor& anchor, double calendarTop, double cardHeight,
                                       double stableHeight)
{
    const QRectF& bounds = anchor.bounds;
    if (bounds.isEmpty()) {
        return std::nullopt;
    }
    const QRectF& panel = anchor.panelFrame;
    // y-up: bottom() is the upper edge.
    double y = panel.bottom() - (calendarTop - kLift) - cardHeight;
    y = std::max(y, bounds.top());
    y = std::min(y, bounds.bottom() - cardHeight);
    const double x = std::max(panel.left() - kGap - kWidth, bounds.left());
    const QRectF card = fitFrameWithinBounds(QRectF(std::round(x), std::round(y), kWidth, cardHeight), bounds).frame;
    Assembly assembly;
    assembly.card = card;
    double height = std::max(stableHeight, card.height());
    if (card.height() < cardHeight) {
        height = card.height();
        assembly.limit = card.height();
    }
    assembly.window = QRectF(card.left(), card.bottom() - height, card.width(), height);
    return assembly;
}

std::optional<QRectF> RightPanelCalendarController::frameRule(const CompanionPlacement::Anchor& anchor)
{
    if (!m_model || !m_model->calendarScreen() || !m_model->calendarTopInWindow() || !m_panel || !m_panel->panel()
        || !m_panel->panel()->isVisible()) {
        return std::nullopt;
    }
    const double stable = std::max(1.0, m_model->tallestCalendarCardHeight());
    const auto card = m_model->calendarCard();
    const double height = card ? card->height() : stable;
    m_assembly = assemble(anchor, *m_model->calendarTopInWindow(), height, stable);
    if (!m_assembly) {
        return std::nullopt;
    }
    queueLayout(m_assembly->layout());
    return m_assembly->window;
}

void RightPanelCalendarController::queueLayout(const Assembly::Layout& layout)
{
    m_pendingLayout = layout;
    if (m_layoutPublicationQueued) {
        return;
    }
    m_layoutPublicationQueued = true;
    QPointer<RightPanelCalendarController> self(this);
    m_layoutTask = m_scheduler.schedule(std::chrono::milliseconds(0), [self, generation = m_layoutGeneration] {
        if (!self || self->m_layoutGeneration != generation) {
            return;
        }
        self->m_layoutPublicationQueued = false;
        const auto pending = std::exchange(self->m_pendingLayout, std::nullopt);
        if (pending && self->m_model && self->m_model->calendarScreen()) {
            self->m_model->setCalendarLayout(pending);
        }
    });
}

void RightPanelCalendarController::dropQueuedLayout()
{
    ++m_layoutGeneration;
    m_layoutPublicationQueued = false;
    m_pendingLayout.reset();
    m_layoutTask.reset();
}

std::chrono::milliseconds RightPanelCalendarController::closingDelay() const
{
    if (!m_model || (m_model->reduceMotion && m_model->reduceMotion())) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(std::lround(m_model->calendarAnimationResponse * 0.45 / 0.35 * 1000));
}

void RightPanelCalendarController::publishIfChanged()
{
    QVariantList now {kind(),          session(),           agenda(),         details(),
                      cardHeight(),    canCreateEvents(),   canOpenCalendarApp(), newEventError(),
                      calendarChoices(), returnFocus(),     focusesBackOnAppear(), screenFadeMilliseconds()};
    if (now != m_published) {
        m_published = std::move(now);
        emit changed();
    }
}

void RightPanelCalendarController::modelChanged()
{
    publishIfChanged();
    const bool open = m_model && m_model->calendarScreen().has_value();
    QPointer<RightPanelCalendarController> self(this);
    if (open != m_wasOpen) {
        m_wasOpen = open;
        const int generation = ++m_flowGeneration;
        m_flowTask = m_scheduler.schedule(std::chrono::milliseconds(0), [self, open, generation] {
            if (self) {
                self->flow(open, generation);
            }
        });
        return;
    }
    const int generation = m_flowGeneration;
    m_repositionTask = m_scheduler.schedule(std::chrono::milliseconds(0), [self, generation] {
        if (self && self->m_flowGeneration == generation && self->m_placement && self->m_window->isVisible()) {
            self->m_placement->reposition();
        }
    });
}

void RightPanelCalendarController::flow(bool open, int generation)
{
    if (generation != m_flowGeneration) {
        return;
    }
    const int token = ++m_orderOutToken;
    if (open) {
        if (!m_panel || !m_panel->panel() || !m_model || !m_model->calendarScreen() || !m_panel->panel()->isVisible()
            || !m_placement) {
            return;
        }
        m_placement->orderFront();
        // Opening places the card at once: its layout reaches the model now, not a turn later.
        dropQueuedLayout();
        if (m_assembly) {
            m_model->setCalendarLayout(m_assembly->layout());
        }
        if (m_keys) {
            m_keys->takeKey();
        } else {
            m_window->makeKey();
        }
        return;
    }
    if (m_keys) {
        m_keys->returnKey(true);
    }
    dropQueuedLayout();
    QPointer<RightPanelCalendarController> self(this);
    m_orderOutTask = m_scheduler.schedule(closingDelay(), [self, token] {
        if (self && self->m_orderOutToken == token && self->m_model && !self->m_model->calendarScreen()) {
            self->hide();
        }
    });
}

void RightPanelCalendarController::hide()
{
    if (m_placement) {
        m_placement->orderOut();
    } else {
        m_window->orderOut();
    }
    dropQueuedLayout();
    ++m_flowGeneration;
    m_assembly.reset();
    if (m_keys) {
        m_keys->orderedOut();
    }
    if (m_model) {
        m_model->setCalendarLayout(std::nullopt);
    }
}

std::optional<QRectF> RightPanelCalendarController::cardFrame() const
{
    const double height = cardHeight();
    if (!m_window->isVisible() || height <= 0) {
        return std::nullopt;
    }
    const QRectF window = windowFrame(m_window.get());
    return QRectF(window.left(), window.bottom() - height, window.width(), height);
}

bool RightPanelCalendarController::cardContains(const QPointF& point) const
{
    const auto frame = cardFrame();
    if (!frame) {
        return false;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(*frame, kCornerRadius, kCornerRadius);
    return path.contains(point);
}

bool RightPanelCalendarController::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_model || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    if (key == Qt::Key_Escape) {
        return m_model->calendarGoBack();
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) {
        return false;
    }
    const auto& screen = m_model->calendarScreen();
    if (!screen || *screen == RightPanelCalendarScreen::newEvent || !m_model->calendarFocus) {
        return false;
    }
    if (m_model->calendarFocus->kind == RightPanelCalendarFocus::Kind::event) {
        m_model->openCalendarEvent(m_model->calendarFocus->eventID, m_model->calendarSession(), true);
    } else {
        m_model->calendarBackAction(m_model->calendarSession());
    }
    return true;
}

bool RightPanelCalendarController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries the keypad flag, which does not count as a modifier here.
        if (handleKey(key->key(), key->modifiers() & ~Qt::KeypadModifier)) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RightPanelCalendarController::openEvent(const QString& id, int session)
{
    if (m_model) {
        m_model->openCalendarEvent(id, session, false);
    }
}

void RightPanelCalendarController::back(int session)
{
    if (m_model) {
        m_model->calendarBackAction(session);
    }
}

void RightPanelCalendarController::join()
{
    const auto card = m_model ? m_model->calendarCard() : std::nullopt;
    const auto* content = card ? std::get_if<CalendarEventDetailsContent>(&card->content) : nullptr;
    // Only web addresses are opened: the link comes from someone else's invitation.
    if (content && content->canJoin && m_model->openMeeting) {
        m_model->openMeeting(*content->meetingURL);
    }
}

void RightPanelCalendarController::openInCalendar()
{
    if (m_model && m_model->openCalendarApp) {
        m_model->openCalendarApp();
    }
}

void RightPanelCalendarController::openNewEvent(int session)
{
    if (m_model) {
        m_model->openCalendarNewEvent(session);
    }
}

void RightPanelCalendarController::cancelNewEvent(int session)
{
    if (m_model) {
        m_model->cancelCalendarNewEvent(session);
    }
}

QVariantMap RightPanelCalendarController::newEventDraft() const
{
    if (!m_model) {
        return {};
    }
    const auto draft = m_model->newCalendarEventDraft();
    return {
        {QStringLiteral("title"), draft.title},
        {QStringLiteral("allDay"), draft.isAllDay},
        {QStringLiteral("day"), draft.day},
        {QStringLiteral("start"), draft.start.hour() * 60 + draft.start.minute()},
        {QStringLiteral("end"), draft.end.hour() * 60 + draft.end.minute()},
        {QStringLiteral("calendarID"), draft.calendarID.value_or(QString())},
    };
}

bool RightPanelCalendarController::canSave(const QVariantMap& draft) const
{
    return draftFrom(draft).canSave(QTimeZone::systemTimeZone());
}

void RightPanelCalendarController::save(const QVariantMap& draft, int session)
{
    if (m_model) {
        m_model->saveCalendarNewEvent(draftFrom(draft), session, QTimeZone::systemTimeZone());
    }
}

void RightPanelCalendarController::setFocus(const QString& kind, const QString& eventID)
{
    if (!m_model) {
        return;
    }
    if (kind == QLatin1String("event")) {
        m_model->calendarFocus = RightPanelCalendarFocus {RightPanelCalendarFocus::Kind::event, eventID};
    } else if (kind == QLatin1String("back")) {
        m_model->calendarFocus = RightPanelCalendarFocus {RightPanelCalendarFocus::Kind::back, {}};
    } else {
        m_model->calendarFocus.reset();
    }
}

void RightPanelCalendarController::cardDrawn(double height)
{
    if (m_model && m_model->calendarHeightObserver) {
        m_model->calendarHeightObserver(height);
    }
}

QString RightPanelCalendarController::kind() const
{
    const auto card = m_model ? m_model->calendarCard() : std::nullopt;
    if (!card) {
        return {};
    }
    if (std::holds_alternative<CalendarAgendaContent>(card->content)) {
        return QStringLiteral("agenda");
    }
    if (std::holds_alternative<CalendarEventDetailsContent>(card->content)) {
        return QStringLiteral("details");
    }
    return QStringLiteral("newEvent");
}

int RightPanelCalendarController::session() const
{
    return m_model ? m_model->calendarSession() : 0;
}

QVariantMap RightPanelCalendarController::agenda() const
{
    const auto card = m_model ? m_model->calendarCard() : std::nullopt;
    const auto* content = card ? std::get_if<CalendarAgendaContent>(&card->content) : nullptr;
    if (!content) {
        return {};
    }
    QVariantList days;
    for (const auto& day : content->days) {
        QVariantList rows;
        for (const auto& row : day.rows) {
            rows.append(QVariantMap {
                {QStringLiteral("id"), row.id},
                {QStringLiteral("title"), row.title},
                {QStringLiteral("time"), row.time},
                {QStringLiteral("detail"), row.detail.value_or(QString())},
                {QStringLiteral("marker"), markerName(row.marker)},
                {QStringLiteral("spoken"), row.accessibilityLabel},
            });
        }
        days.append(QVariantMap {
            {QStringLiteral("id"), day.id},
            {QStringLiteral("title"), day.title},
            {QStringLiteral("date"), day.date.value_or(QString())},
            {QStringLiteral("rows"), rows},
        });
    }
    return {{QStringLiteral("days"), days}, {QStringLiteral("height"), content->contentHeight()}};
}

QVariantMap RightPanelCalendarController::details() const
{
    const auto card = m_model ? m_model->calendarCard() : std::nullopt;
    const auto* content = card ? std::get_if<CalendarEventDetailsContent>(&card->content) : nullptr;
    if (!content) {
        return {};
    }
    return {
        {QStringLiteral("id"), content->eventID},
        {QStringLiteral("title"), content->title},
        {QStringLiteral("day"), content->day},
        {QStringLiteral("time"), content->time},
        {QStringLiteral("duration"), content->duration.value_or(QString())},
        {QStringLiteral("service"), content->service ? content->service->name : QString()},
        {QStringLiteral("serviceLogo"), content->service ? content->service->logoAssetName.value_or(QString()) : QString()},
        {QStringLiteral("location"), content->location.value_or(QString())},
        {QStringLiteral("startsIn"), content->startsIn.value_or(QString())},
        {QStringLiteral("showsJoin"), content->showsJoin},
        {QStringLiteral("canJoin"), content->canJoin && m_model->openMeeting != nullptr},
        {QStringLiteral("spoken"), content->spokenSummary()},
        {QStringLiteral("height"), content->contentHeight()},
    };
}

double RightPanelCalendarController::cardHeight() const
{
    const auto card = m_model ? m_model->calendarCard() : std::nullopt;
    if (!card) {
        return 0;
    }
    const double height = card->height();
    const auto& layout = m_model->calendarLayout();
    return layout && layout->limit ? std::min(height, *layout->limit) : height;
}

bool RightPanelCalendarController::canCreateEvents() const
{
    return m_model && m_model->canCreateCalendarEvents();
}

bool RightPanelCalendarController::canOpenCalendarApp() const
{
    return m_model && m_model->openCalendarApp != nullptr;
}

QString RightPanelCalendarController::newEventError() const
{
    return m_model ? m_model->newEventError().value_or(QString()) : QString();
}

QVariantList RightPanelCalendarController::calendarChoices() const
{
    QVariantList choices;
    if (m_model && m_model->calendarCreator) {
        for (const auto& choice : m_model->calendarCreator->writableCalendars()) {
            choices.append(QVariantMap {{QStringLiteral("id"), choice.id}, {QStringLiteral("title"), choice.title}});
        }
    }
    return choices;
}

QString RightPanelCalendarController::returnFocus() const
{
    return m_model ? m_model->calendarReturnFocus.value_or(QString()) : QString();
}

bool RightPanelCalendarController::focusesBackOnAppear() const
{
    return m_model && m_model->calendarFocusesBackOnAppear;
}

int RightPanelCalendarController::screenFadeMilliseconds() const
{
    if (!m_model) {
        return 0;
    }
    const RightPanelAnimation animation = m_model->calendarAnimation();
    return animation.kind == RightPanelAnimation::Kind::none ? 0 : static_cast<int>(std::lround(animation.seconds * 1000));
}

} // namespace brenlux
