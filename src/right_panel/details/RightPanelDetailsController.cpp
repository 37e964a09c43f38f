#include "right_panel/details/RightPanelDetailsController.h"

#include "panels/CompanionWindowMover.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelGeometry.h"
#include "panels/SidePanelController.h"
#include "right_panel/RightPanelModel.h"

#include <QPainterPath>
#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

// The logo's drawn size: its longer sides scaled to fit 18 points.
QSizeF logoSize(const QSizeF& natural)
{
    double factor = 18;
    bool scaled = false;
    for (const double side : {natural.width(), natural.height()}) {
        if (side > 1) {
            factor = scaled ? std::min(factor, 18 / side) : 18 / side;
            scaled = true;
        }
    }
    return natural * factor;
}

} // namespace

RightPanelDetailsController::RightPanelDetailsController(RightPanelModel* model, std::unique_ptr<LeftPanelToastWindow> window,
                                                         Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_window(std::move(window))
    , m_scheduler(scheduler)
{
    if (!m_model) {
        return;
    }
    connect(m_model, &RightPanelModel::changed, this, &RightPanelDetailsController::modelChanged);
    QPointer<RightPanelDetailsController> self(this);
    m_model->activityAnchorChanged = [self] {
        if (self) {
            self->reposition();
        }
    };
}

RightPanelDetailsController::~RightPanelDetailsController()
{
    if (m_model) {
        m_model->activityAnchorChanged = nullptr;
    }
}

void RightPanelDetailsController::attach(SidePanelController* panel)
{
    if (panel == nullptr || m_placement) {
        return;
    }
    m_panel = panel;
    QPointer<RightPanelDetailsController> self(this);
    m_placement = new CompanionPlacement(
        m_window.get(), panel, CompanionPlacement::Presence::withPanel,
        [self](const CompanionPlacement::Anchor& anchor) -> std::optional<QRectF> {
            if (!self || !self->m_model) {
                return std::nullopt;
            }
            const RightPanelModel& model = *self->m_model;
            const auto activityTop = model.activityDayCardContent() ? model.activityTopInWindow() : std::nullopt;
            return frameFor(anchor, activityTop, model.aiUsageTopInWindow(), self->windowHeight());
        },
        this);
    panel->addPhaseObserver([self](SidePanelController::Phase phase) {
        if (self && phase == SidePanelController::Phase::hidden) {
            self->panelHidden();
        }
    });
}

void RightPanelDetailsController::reposition()
{
    if (m_placement) {
        m_placement->reposition();
    }
}

std::optional<QRectF> RightPanelDetailsController::frameFor(const CompanionPlacement::Anchor& anchor,
                                                            std::optional<double> activityTop,
                                                            std::optional<double> aiUsageTop, double height)
{
    std::optional<double> top;
    if (activityTop) {
        top = *activityTop - kActivityLift;
    } else if (aiUsageTop) {
        top = *aiUsageTop - kAIUsageLift;
    }
    if (!top || anchor.bounds.isEmpty()) {
        return std::nullopt;
    }
    const QRectF& panel = anchor.panelFrame;
    const QRectF& bounds = anchor.bounds;
    // y-up: bottom() is the upper edge.
    double y = panel.bottom() - *top - height;
    y = std::max(y, bounds.top());
    y = std::min(bounds.bottom() - height, y);
    const double x = std::max(panel.left() - kGap - kWidth, bounds.left());
    return fitFrameWithinBounds(QRectF(std::round(x), std::round(y), kWidth, height), bounds).frame;
}

bool RightPanelDetailsController::cardContains(const QRectF& windowFrame, double cardHeight, const QPointF& point)
{
    if (cardHeight <= 0) {
        return false;
    }
    // y-up: the card hangs from the window's upper edge.
    QPainterPath card;
    card.setFillRule(Qt::WindingFill);
    card.addRoundedRect(QRectF(windowFrame.left(), windowFrame.bottom() - cardHeight, windowFrame.width(), cardHeight),
                        kCornerRadius, kCornerRadius);
    return card.contains(point);
}

bool RightPanelDetailsController::isPointerOverCard(const QPointF& point) const
{
    return m_window->isVisible() && cardContains(windowFrame(m_window.get()), cardHeight(), point);
}

void RightPanelDetailsController::setPointerOverCard(bool over)
{
    if (m_model) {
        m_model->setPointerOverDetailsCard(over && !kind().isEmpty());
    }
}

void RightPanelDetailsController::publishIfChanged()
{
    QVariantList now {kind(), aiUsage(), activity(), cardHeight(), windowHeight(), fades()};
    if (now != m_published) {
        m_published = std::move(now);
        emit changed();
    }
}

void RightPanelDetailsController::modelChanged()
{
    publishIfChanged();
    // Once the change is in, the window follows it (coalesced within one turn).
    QPointer<RightPanelDetailsController> self(this);
    m_pendingMove = m_scheduler.schedule(std::chrono::milliseconds(0), [self] {
        if (self) {
            self->reposition();
        }
    });
}

void RightPanelDetailsController::panelHidden()
{
    m_pendingMove = {};
    if (!m_model) {
        return;
    }
    m_model->setPointerOverDetailsCard(false);
    m_model->lastActivityPointer.reset();
    if (m_model->isPointerOverActivityDay) {
        m_model->isPointerOverActivityDay = false;
        m_model->setActivityDayHovered(false);
    }
}

QString RightPanelDetailsController::kind() const
{
    if (!m_model) {
        return {};
    }
    if (m_model->aiUsageCardContent()) {
        return QStringLiteral("aiUsage");
    }
    return m_model->activityDayCardContent() ? QStringLiteral("activity") : QString();
}

QVariantMap RightPanelDetailsController::aiUsage() const
{
    const auto content = m_model ? m_model->aiUsageCardContent() : std::nullopt;
    if (!content) {
        return {};
    }
    QVariantList sections;
    for (const auto& section : content->sections) {
        sections.append(QVariantMap {
            {QStringLiteral("title"), section.title},
            {QStringLiteral("resets"), section.resets.value_or(QString())},
            {QStringLiteral("hasUsed"), section.used.has_value()},
            {QStringLiteral("fraction"), std::clamp(section.used.value_or(0), 0.0, 1.0)},
            {QStringLiteral("usedText"), section.used ? tr("%1 Used").arg(usagePercentText(*section.used)) : QString()},
            {QStringLiteral("remainingText"),
             section.used && section.showsRemaining ? tr("%1 Remaining").arg(usagePercentText(1 - *section.used)) : QString()},
            {QStringLiteral("note"), section.note.value_or(tr("Not reported"))},
        });
    }
    const QSizeF logo = logoSize(content->logo.size);
    return {
        {QStringLiteral("title"), tr("%1 Usage").arg(content->serviceName)},
        {QStringLiteral("logoName"), content->logo.assetName},
        {QStringLiteral("logoWidth"), logo.width()},
        {QStringLiteral("logoHeight"), logo.height()},
        {QStringLiteral("sections"), sections},
        {QStringLiteral("hasLastUsed"), content->lastUsed.has_value()},
        {QStringLiteral("lastUsed"), content->lastUsed.value_or(QString())},
        {QStringLiteral("height"), content->cardHeight()},
        {QStringLiteral("spoken"), content->accessibilityText()},
    };
}

QVariantMap RightPanelDetailsController::activity() const
{
    const auto content = m_model ? m_model->activityDayCardContent() : std::nullopt;
    if (!content) {
        return {};
    }
    QVariantList rows;
    for (const auto& row : content->rows) {
        rows.append(QVariantMap {
            {QStringLiteral("name"), row.name},
            {QStringLiteral("value"), row.value},
            {QStringLiteral("iconName"), row.icon ? row.icon->assetName : QString()},
            {QStringLiteral("iconWidth"), row.icon ? row.icon->size.width() : 0.0},
            {QStringLiteral("iconHeight"), row.icon ? row.icon->size.height() : 0.0},
            {QStringLiteral("mirrored"), row.icon && row.icon->isMirrored},
            {QStringLiteral("height"), ActivityDayCardContent::rowHeight(row)},
        });
    }
    return {
        {QStringLiteral("title"), content->title},
        {QStringLiteral("hasStatus"), content->status.has_value()},
        {QStringLiteral("active"), content->active},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("height"), content->cardHeight()},
        {QStringLiteral("spoken"), content->accessibilityText()},
    };
}

double RightPanelDetailsController::cardHeight() const
{
    if (!m_model) {
        return 0;
    }
    if (const auto content = m_model->aiUsageCardContent()) {
        return content->cardHeight();
    }
    if (const auto content = m_model->activityDayCardContent()) {
        return content->cardHeight();
    }
    return 0;
}

double RightPanelDetailsController::windowHeight() const
{
    return std::max(kHeight, cardHeight());
}

bool RightPanelDetailsController::fades() const
{
    return m_model && m_model->animation().kind == RightPanelAnimation::Kind::easeOut;
}

} // namespace brenlux
