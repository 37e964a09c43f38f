#include "right_panel/views/RightPanelViewData.h"

#include "right_panel/ActivityHeatmap.h"
#include "services/CalendarSummary.h"
#include "right_panel/details/DetailsCardContent.h"
#include "right_panel/views/MediaCoverCache.h"
#include "right_panel/views/RightPanelCards.h"
#include "ui/SpringEasing.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

using W = SettingsWidget;

double cornerRadius(const RightPanelSection& section)
{
    return std::holds_alternative<RightPanelSection::AIUsage>(section.content)
            || std::holds_alternative<RightPanelSection::Activity>(section.content)
        ? 12
        : 28;
}

QString kindOf(const RightPanelSection& section)
{
    switch (section.content.index()) {
    case 0: return QStringLiteral("aiUsage");
    case 1: return QStringLiteral("activity");
    case 2: return QStringLiteral("calendar");
    case 3: return QStringLiteral("music");
    default: return QStringLiteral("setup");
    }
}

bool isLifted(const std::optional<RightPanelWidgetPress>& press)
{
    return press && press->phase == RightPanelWidgetPress::Phase::lifted && !press->isCancelled;
}

} // namespace

RightPanelViewData::RightPanelViewData(QObject* parent)
    : QObject(parent)
{
}

void RightPanelViewData::setModel(RightPanelModel* model)
{
    if (m_model == model) {
        return;
    }
    QObject::disconnect(m_connection);
    m_model = model;
    if (m_model) {
        m_connection = connect(m_model, &RightPanelModel::changed, this, &RightPanelViewData::refresh);
    }
    emit modelChanged();
    refresh();
}

QVariantList RightPanelViewData::scalars() const
{
    return {hasSections(), panelHeight(), stackHeight(), ringSpacing(), showsPercentage(), ringFill(), isCustomizing(),
            canCustomize(), reduceMotion(), calendarOpensOnClick(), calendarScreenOpen(), animates(), springDuration(), animationKind(), animationDuration()};
}

namespace {

// Stores `value` and tells `signal` when it differs from what is stored.
template <typename T, typename Signal>
void update(T& stored, T value, Signal signal)
{
    if (stored != value) {
        stored = std::move(value);
        signal();
    }
}

} // namespace

void RightPanelViewData::refresh()
{
    // The plain values first: a row's animation reads them when its place changes.
    update(m_scalars, scalars(), [this] { emit changed(); });
    update(m_rows, computeRows(), [this] { emit rowsChanged(); });
    update(m_dropMark, computeDropMark(), [this] { emit dropMarkChanged(); });
    update(m_rings, computeRings(), [this] { emit ringsChanged(); });
    update(m_heatmap, computeHeatmap(), [this] { emit heatmapChanged(); });
    update(m_dayHost, computeDayHost(), [this] { emit dayHostChanged(); });
    update(m_calendar, computeCalendar(), [this] { emit calendarChanged(); });
    update(m_music, computeMusic(), [this] { emit musicChanged(); });
    update(m_setups, computeSetups(), [this] { emit setupsChanged(); });
}

void RightPanelViewData::setModelObject(QObject* model)
{
    setModel(qobject_cast<RightPanelModel*>(model));
}

QStringList RightPanelViewData::rowWidgets()
{
    QStringList names;
    for (W widget : SettingsWidgets::renderable) {
        names << toText(widget);
    }
    return names;
}

std::optional<SettingsWidget> RightPanelViewData::widgetNamed(const QString& name) const
{
    return fromText<SettingsWidget>(name);
}

const std::vector<RightPanelSection>& RightPanelViewData::shownSections() const
{
    static const std::vector<RightPanelSection> none;
    if (!m_model || !m_model->sections()) {
        return none;
    }
    return *m_model->sections();
}

const RightPanelSection* RightPanelViewData::sectionOf(SettingsWidget widget, const std::vector<RightPanelSection>& sections) const
{
    const auto found = std::find_if(sections.begin(), sections.end(), [widget](const RightPanelSection& s) { return s.id() == widget; });
    return found == sections.end() ? nullptr : &*found;
}

bool RightPanelViewData::hasSections() const
{
    return !shownSections().empty();
}

double RightPanelViewData::panelHeight() const
{
    return m_model ? m_model->preferredPanelHeight() : 0;
}

double RightPanelViewData::stackHeight() const
{
    if (!m_model) {
        return 0;
    }
    const auto metrics = m_model->sectionMetrics();
    return m_model->firstSectionGap() + RightPanelModel::stackHeight(metrics.heights, metrics.spacing);
}

QVariantMap RightPanelViewData::computeRows() const
{
    QVariantMap rows;
    if (!m_model) {
        return rows;
    }
    const auto& sections = shownSections();
    const auto& press = m_model->press();
    const bool reduce = m_model->reduceMotion && m_model->reduceMotion();
    const bool canReorder = m_model->canReorder();
    const auto& presentation = m_model->calendarPresentation();
    const bool agendaOnClick = presentation.opensOnClick;
    const int count = static_cast<int>(sections.size());
    for (W widget : SettingsWidgets::renderable) {
        QVariantMap row;
        const RightPanelSection* section = sectionOf(widget, sections);
        row[QStringLiteral("present")] = section != nullptr;
        if (section) {
            const int index = static_cast<int>(section - sections.data());
            const QString kind = kindOf(*section);
            const bool lifted = isLifted(press) && press->widget == widget;
            const bool selfPlaced = kind == QLatin1String("music") || kind == QLatin1String("setup");
            bool tracker = false;
            if (!selfPlaced) {
                tracker = canReorder || (kind == QLatin1String("activity") && m_model->hasActivityDay())
                    || (kind == QLatin1String("calendar") && agendaOnClick && m_model->liveCalendar().has_value());
            }
            row[QStringLiteral("kind")] = kind;
            row[QStringLiteral("index")] = index;
            row[QStringLiteral("isLast")] = index == count - 1;
            row[QStringLiteral("top")] = m_model->sectionTop(widget, true);
            row[QStringLiteral("height")] = RightPanelModel::sectionHeight(*section);
            row[QStringLiteral("radius")] = cornerRadius(*section);
            row[QStringLiteral("lifted")] = lifted;
            row[QStringLiteral("raised")] = lifted && !reduce;
            row[QStringLiteral("selected")] = m_model->selectedWidget() == widget;
            row[QStringLiteral("above")] = lifted || m_model->lastLiftedWidget() == widget;
            row[QStringLiteral("tracker")] = tracker;
            row[QStringLiteral("pressSurface")] = selfPlaced && canReorder;
            row[QStringLiteral("title")] = title(widget);
            row[QStringLiteral("canMoveUp")] = m_model->canMoveSelectedWidget(widget, -1);
            row[QStringLiteral("canMoveDown")] = m_model->canMoveSelectedWidget(widget, 1);
        }
        rows[toText(widget)] = row;
    }
    return rows;
}

QVariantMap RightPanelViewData::computeDropMark() const
{
    QVariantMap mark {{QStringLiteral("shown"), false}};
    if (!m_model || !isLifted(m_model->press())) {
        return mark;
    }
    const auto& press = *m_model->press();
    const auto metrics = m_model->sectionMetrics();
    const auto& heights = metrics.heights;
    if (press.from < 0 || press.from >= static_cast<int>(heights.size())) {
        return mark;
    }
    const int target = RightPanelModel::dropIndex(press.from, heights, press.translation + press.scrollDelta, metrics.spacing);
    const double gap = m_model->firstSectionGap();
    if (m_model->reduceMotion && m_model->reduceMotion()) {
        const auto offset = RightPanelModel::dropLineOffset(press.from, target, heights, metrics.spacing);
        if (!offset) {
            return mark;
        }
        return {{QStringLiteral("shown"), true}, {QStringLiteral("line"), true}, {QStringLiteral("y"), gap + *offset - 1},
                {QStringLiteral("height"), 2.0}};
    }
    const auto tops = RightPanelModel::slotTops(heights, metrics.spacing);
    const double landing = press.from < target ? tops[target] + heights[target] - heights[press.from] : tops[target];
    return {{QStringLiteral("shown"), true}, {QStringLiteral("line"), false}, {QStringLiteral("y"), gap + landing - 4},
            {QStringLiteral("height"), heights[press.from] + 8}};
}

QVariantList RightPanelViewData::computeRings() const
{
    QVariantList list;
    const auto* rings = m_model ? m_model->currentRings() : nullptr;
    if (!rings) {
        return list;
    }
    const auto mode = m_model->ringDisplay().mode;
    for (const UsageRing& ring : *rings) {
        QString spoken = ringValueText(ring, mode == UsagePercentageMode::remaining);
        if (ring.details) {
            // A ring with details is read as its card; without a card, as its service and value.
            const auto card = AIUsageCardContent::make(ring, m_model->detailVisibility());
            spoken = card ? card->accessibilityText() : ring.details->serviceName + QStringLiteral(" usage. ") + spoken;
        }
        list.append(QVariantMap {
            {QStringLiteral("id"), ring.id},
            {QStringLiteral("logo"), ring.logo.assetName},
            {QStringLiteral("logoWidth"), ring.logo.size.width()},
            {QStringLiteral("logoHeight"), ring.logo.size.height()},
            {QStringLiteral("fraction"), RightPanelCards::shownFraction(ring, mode)},
            {QStringLiteral("accent"), RightPanelCards::accentToken(ring.accent)},
            {QStringLiteral("label"), RightPanelCards::percentLabel(ring, mode)},
            {QStringLiteral("spoken"), spoken},
            {QStringLiteral("hasDetails"), ring.details.has_value()},
        });
    }
    return list;
}

double RightPanelViewData::ringSpacing() const
{
    const auto* rings = m_model ? m_model->currentRings() : nullptr;
    return RightPanelCards::ringSpacing(rings ? static_cast<int>(rings->size()) : 0);
}

bool RightPanelViewData::showsPercentage() const
{
    return m_model && m_model->ringDisplay().showsPercentage;
}

double RightPanelViewData::ringFill() const
{
    return m_model ? m_model->ringFill() : 0;
}

QVariantMap RightPanelViewData::computeHeatmap() const
{
    QVariantMap map;
    if (!m_model) {
        return map;
    }
    const std::vector<ActivityMonth>* months = m_model->liveActivity() ? &*m_model->liveActivity()
                                                                      : (m_model->data() ? &m_model->data()->activity : nullptr);
    QVariantList list;
    bool continuous = false;
    if (months) {
        for (const ActivityMonth& month : *months) {
            QVariantList weeks;
            for (const auto& week : month.weeks) {
                QVariantList cells;
                for (ActivityLevel level : week) {
                    cells.append(static_cast<int>(level));
                }
                weeks.append(QVariant(cells));
            }
            list.append(QVariantMap {{QStringLiteral("id"), month.id}, {QStringLiteral("label"), month.label},
                                     {QStringLiteral("weeks"), weeks}});
            continuous = continuous || month.continuous;
        }
    }
    const auto& display = m_model->heatmapDisplay();
    map[QStringLiteral("months")] = list;
    map[QStringLiteral("monthGap")] = continuous ? 4.0 : 10.0;
    map[QStringLiteral("showsWeekdayLabels")] = display.showsWeekdayLabels;
    map[QStringLiteral("showsMonthLabels")] = display.showsMonthLabels;
    return map;
}

QVariantMap RightPanelViewData::computeDayHost() const
{
    QVariantMap host {{QStringLiteral("shown"), false}};
    if (!m_model || !m_model->hasActivityDay()) {
        return host;
    }
    const auto frame = m_model->activityDayFrame();
    const auto rect = m_model->activityHeatmapRect();
    if (!frame || !rect) {
        return host;
    }
    const auto day = m_model->currentActivityDay();
    // The cell relative to the heatmap's own top-left corner.
    host[QStringLiteral("shown")] = true;
    host[QStringLiteral("x")] = frame->x() - rect->x();
    host[QStringLiteral("y")] = frame->y() - rect->y();
    host[QStringLiteral("width")] = frame->width();
    host[QStringLiteral("height")] = frame->height();
    host[QStringLiteral("id")] = day ? day->id : QString();
    host[QStringLiteral("label")] =
        day ? ActivityDayCardContent::make(*day, m_model->heatmapDisplay().showsProductivityStatus).accessibilityText()
            : QString();
    host[QStringLiteral("pinned")] = m_model->isActivityDetailsPinned();
    host[QStringLiteral("steps")] = static_cast<bool>(m_model->activityDayLookup);
    return host;
}

QVariantMap RightPanelViewData::computeCalendar() const
{
    QVariantMap map;
    if (!m_model) {
        return map;
    }
    const auto& sections = shownSections();
    const RightPanelSection* section = sectionOf(W::calendar, sections);
    const auto* content = section ? std::get_if<RightPanelSection::Calendar>(&section->content) : nullptr;
    if (!content) {
        return map;
    }
    const CalendarSummary& summary = content->summary;
    const auto format = m_model->calendarPresentation().timeFormat;
    const bool twentyFour = format == CalendarTimeFormat::twentyFourHour
        || (format == CalendarTimeFormat::systemDefault && systemUses24HourClock());
    QVariantList events;
    for (const CalendarEvent& event : summary.todayEvents()) {
        events.append(QVariantMap {
            {QStringLiteral("id"), event.id},
            {QStringLiteral("title"), event.title},
            {QStringLiteral("time"), CalendarTime::rangeText(event.start, event.end, twentyFour, true)},
            {QStringLiteral("marker"), RightPanelCards::markerToken(event.marker)},
        });
    }
    map[QStringLiteral("dateTitle")] = summary.dateTitle;
    map[QStringLiteral("weekday")] = summary.weekday;
    map[QStringLiteral("countText")] = RightPanelCards::eventCountText(summary);
    map[QStringLiteral("events")] = events;
    map[QStringLiteral("backdrop")] = summary.backdropAssetName.value_or(QString());
    if (const auto gradient = RightPanelCards::monthGradient(summary.month)) {
        map[QStringLiteral("gradientStart")] = gradient->first;
        map[QStringLiteral("gradientEnd")] = gradient->second;
    }
    return map;
}

QVariantMap RightPanelViewData::computeMusic() const
{
    QVariantMap map {{QStringLiteral("present"), false}};
    if (!m_model) {
        return map;
    }
    const auto& sections = shownSections();
    const RightPanelSection* section = sectionOf(W::music, sections);
    const auto* content = section ? std::get_if<RightPanelSection::Music>(&section->content) : nullptr;
    if (!content || !content->nowPlaying) {
        return map;
    }
    const NowPlaying& playing = *content->nowPlaying;
    const bool controls = static_cast<bool>(m_model->musicCommand);
    map[QStringLiteral("present")] = true;
    map[QStringLiteral("title")] = playing.title;
    map[QStringLiteral("artist")] = playing.artist;
    map[QStringLiteral("elapsed")] = playing.elapsed;
    map[QStringLiteral("remaining")] = playing.remaining;
    map[QStringLiteral("progress")] = std::isfinite(playing.progress) ? std::clamp(playing.progress, 0.0, 1.0) : 0.0;
    map[QStringLiteral("isPlaying")] = playing.isPlaying;
    map[QStringLiteral("controlsBlocked")] = playing.controlsBlocked;
    map[QStringLiteral("controlNote")] = playing.controlNote.value_or(QString());
    map[QStringLiteral("hasNote")] = playing.controlNote.has_value();
    map[QStringLiteral("assetName")] = playing.artworkAssetName.value_or(QString());
    map[QStringLiteral("cover")] = playing.artwork ? MediaCoverCache::shared().tileUrl(*playing.artwork) : QString();
    map[QStringLiteral("blurredCover")] = playing.artwork ? MediaCoverCache::shared().blurredUrl(*playing.artwork) : QString();
    map[QStringLiteral("darkText")] = RightPanelCards::prefersDarkText(playing);
    map[QStringLiteral("hasCommand")] = controls;
    map[QStringLiteral("hasOutput")] = static_cast<bool>(m_model->musicOutput);
    map[QStringLiteral("hasSeek")] = static_cast<bool>(m_model->musicSeek);
    map[QStringLiteral("accessibleName")] = RightPanelCards::mediaAccessibilityLabel(playing, controls);
    return map;
}

QVariantMap RightPanelViewData::computeSetups() const
{
    QVariantMap map;
    if (!m_model) {
        return map;
    }
    for (const auto& section : shownSections()) {
        if (const auto* setup = std::get_if<RightPanelSection::Setup>(&section.content)) {
            map[toText(section.id())] = QVariantMap {
                {QStringLiteral("title"), setup->setup.title()},
                {QStringLiteral("message"), setup->setup.message()},
                {QStringLiteral("actionTitle"), setup->setup.actionTitle()},
            };
        }
    }
    return map;
}

bool RightPanelViewData::calendarOpensOnClick() const
{
    return m_model && m_model->calendarPresentation().opensOnClick && m_model->liveCalendar().has_value();
}

bool RightPanelViewData::calendarScreenOpen() const
{
    return m_model && m_model->calendarScreen().has_value();
}

void RightPanelViewData::activityPointer(double x, double y, bool inside)
{
    if (!m_model) {
        return;
    }
    if (!inside) {
        m_model->trackActivityPointer(std::nullopt);
        if (m_model->isPointerOverActivityDay) {
            m_model->setActivityDayHovered(false);
        }
        return;
    }
    const QPointF point(x, y);
    m_model->trackActivityPointer(point);
    const auto frame = m_model->activityDayFrame();
    const bool over = m_model->hasActivityDay() && frame && frame->contains(point);
    if (over != m_model->isPointerOverActivityDay) {
        m_model->setActivityDayHovered(over);
    }
}

void RightPanelViewData::calendarFocus(bool focused)
{
    if (m_model) {
        m_model->isCalendarWidgetFocused = focused;
    }
}

void RightPanelViewData::calendarAction()
{
    if (!m_model) {
        return;
    }
    if (m_model->calendarScreen()) {
        m_model->closeCalendarScreen();
    } else {
        m_model->openCalendarAgenda();
    }
}

bool RightPanelViewData::isCustomizing() const
{
    return m_model && m_model->isCustomizing();
}

bool RightPanelViewData::canCustomize() const
{
    return m_model && m_model->addWidget && m_model->removeWidget;
}

bool RightPanelViewData::reduceMotion() const
{
    return m_model && m_model->reduceMotion && m_model->reduceMotion();
}

bool RightPanelViewData::animates() const
{
    return m_model && m_model->layoutAnimation().kind != RightPanelAnimation::Kind::none;
}

int RightPanelViewData::springDuration() const
{
    return criticalSpringDuration(m_model ? m_model->layoutAnimationResponse : RightPanelModel::kDefaultResponse);
}

QEasingCurve RightPanelViewData::springEasing()
{
    return criticalSpringEasing();
}

QString RightPanelViewData::animationKind() const
{
    using K = RightPanelAnimation::Kind;
    switch (m_model ? m_model->animation().kind : K::none) {
    case K::none: return QStringLiteral("none");
    case K::layoutSpring: return QStringLiteral("layoutSpring");
    case K::ringModeSpring: return QStringLiteral("ringModeSpring");
    case K::ringFill: return QStringLiteral("ringFill");
    case K::easeOut: return QStringLiteral("easeOut");
    }
    return QStringLiteral("none");
}

int RightPanelViewData::animationDuration() const
{
    if (!m_model) {
        return 0;
    }
    const auto& animation = m_model->animation();
    const bool spring = animation.kind == RightPanelAnimation::Kind::layoutSpring
        || animation.kind == RightPanelAnimation::Kind::ringModeSpring;
    return spring ? criticalSpringDuration(animation.seconds) : int(std::lround(animation.seconds * 1000));
}

void RightPanelViewData::toggleCustomizing()
{
    if (!m_model) {
        return;
    }
    if (m_model->isCustomizing()) {
        m_model->endCustomizing();
    } else {
        m_model->beginCustomizing();
    }
}

void RightPanelViewData::endCustomizing()
{
    if (m_model) {
        m_model->endCustomizing();
    }
}

void RightPanelViewData::openSettings()
{
    if (m_model && m_model->openSettings) {
        m_model->openSettings();
    }
}

void RightPanelViewData::openLibrary()
{
    if (m_model && m_model->openLibrary) {
        m_model->openLibrary();
    }
}

void RightPanelViewData::performSetup(const QString& widget)
{
    const auto which = widgetNamed(widget);
    if (!m_model || !which || !m_model->performSetup) {
        return;
    }
    const auto found = m_model->setups().find(*which);
    if (found != m_model->setups().end()) {
        m_model->performSetup(found->second);
    }
}

void RightPanelViewData::musicCommand(const QString& command)
{
    if (!m_model || !m_model->musicCommand) {
        return;
    }
    if (command == QLatin1String("previous")) {
        m_model->musicCommand(PlayerCommand::previous);
    } else if (command == QLatin1String("playPause")) {
        m_model->musicCommand(PlayerCommand::playPause);
    } else if (command == QLatin1String("next")) {
        m_model->musicCommand(PlayerCommand::next);
    }
}

void RightPanelViewData::musicSeek(double fraction)
{
    if (m_model && m_model->musicSeek && std::isfinite(fraction)) {
        m_model->musicSeek(std::clamp(fraction, 0.0, 1.0));
    }
}

void RightPanelViewData::musicOutput()
{
    if (m_model && m_model->musicOutput) {
        m_model->musicOutput();
    }
}

void RightPanelViewData::musicAllowControl()
{
    if (m_model && m_model->musicAllowControl) {
        m_model->musicAllowControl();
    }
}

void RightPanelViewData::ringHover(const QString& id, bool inside)
{
    if (m_model) {
        m_model->setDetailsHover(id, inside);
    }
}

void RightPanelViewData::ringFocus(const QString& id, bool focused)
{
    if (m_model) {
        m_model->setDetailsFocus(id, focused);
    }
}

void RightPanelViewData::ringArc(const QString& id, double drawnEnd)
{
    if (m_model && m_model->ringArcObserver) {
        m_model->ringArcObserver(id, drawnEnd);
    }
}

void RightPanelViewData::dayFocus(bool focused)
{
    if (!m_model) {
        return;
    }
    m_model->isActivityDayFocused = focused;
    if (const auto day = m_model->currentActivityDay()) {
        m_model->setDetailsFocus(day->id, focused);
    }
}

void RightPanelViewData::dayAction()
{
    if (!m_model) {
        return;
    }
    if (m_model->isActivityDetailsPinned()) {
        m_model->returnsKeyboardAfterMouseUp = false;
        m_model->dismissDetails();
    } else {
        m_model->openActivityDetails();
    }
}

bool RightPanelViewData::stepDay(int days)
{
    return m_model && m_model->stepActivityDay(days);
}

QVariantMap RightPanelViewData::gridMetrics(double width) const
{
    const std::vector<ActivityMonth>* months = !m_model ? nullptr
        : m_model->liveActivity() ? &*m_model->liveActivity()
        : (m_model->data() ? &m_model->data()->activity : nullptr);
    const std::vector<ActivityMonth> none;
    const auto& list = months ? *months : none;
    const auto metrics = ActivityHeatmap::gridMetrics(ActivityHeatmap::weekCounts(list), width, ActivityHeatmap::monthGap(list));
    QVariantList offsets;
    QVariantList widths;
    for (int i = 0; i < static_cast<int>(metrics.weekCounts.size()); ++i) {
        offsets.append(ActivityHeatmap::monthLeadingOffset(i, metrics.weekCounts, metrics.monthGap, metrics.cellWidth));
        widths.append(ActivityHeatmap::monthBlockWidth(i, metrics.weekCounts, metrics.cellWidth));
    }
    return {{QStringLiteral("cellWidth"), metrics.cellWidth}, {QStringLiteral("offsets"), offsets},
            {QStringLiteral("widths"), widths}};
}

void RightPanelViewData::moveSelected(const QString& widget, int offset)
{
    const auto which = widgetNamed(widget);
    if (m_model && which) {
        m_model->moveSelectedWidget(*which, offset);
    }
}

void RightPanelViewData::reportViewport(const QRectF& frame)
{
    if (m_model) {
        m_model->updateSectionsViewport(frame);
    }
}

void RightPanelViewData::reportContainer(const QRectF& frame)
{
    if (!m_model || m_model->sectionsContainerFrame == frame) {
        return;
    }
    m_model->sectionsContainerFrame = frame;
    m_model->updateActivityDayFrame(false);
    m_model->updateCalendarWidgetFrame(false);
    // Only the day host's place follows the frames; the model publishes what else changes.
    refreshDayHost();
}

void RightPanelViewData::refreshDayHost()
{
    update(m_dayHost, computeDayHost(), [this] { emit dayHostChanged(); });
}

void RightPanelViewData::reportUsageRow(const QRectF& frame)
{
    if (m_model) {
        m_model->updateUsageRowFrame(frame);
    }
}

void RightPanelViewData::reportPlacement(const QString& widget, double drawnTop)
{
    const auto which = widgetNamed(widget);
    if (!m_model || !which) {
        return;
    }
    if (*which == W::activity && m_model->activityDrawnTop != drawnTop) {
        m_model->activityDrawnTop = drawnTop;
        m_model->updateActivityDayFrame(true);
    } else if (*which == W::calendar && m_model->calendarDrawnTop != drawnTop) {
        m_model->calendarDrawnTop = drawnTop;
        m_model->updateCalendarWidgetFrame(true);
    }
    if (m_model->placementObserver) {
        m_model->placementObserver(*which, drawnTop);
    }
}

void RightPanelViewData::reportGridInset(double inset)
{
    if (!m_model || m_model->activityGridInsetDrawn() == inset) {
        return;
    }
    m_model->setActivityGridInsetDrawn(inset);
    m_model->updateActivityDayFrame(true);
    if (m_model->activityGridInsetObserver) {
        m_model->activityGridInsetObserver(inset, m_model->activityDayFrame());
    }
    refreshDayHost();
}

} // namespace brenlux
