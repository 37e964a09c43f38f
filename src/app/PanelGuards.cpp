#include "app/PanelGuards.h"

#include "left_panel/LeftPanelModel.h"
#include "panels/SidePanelController.h"
#include "panels/toast/SidePanelToastController.h"
#include "right_panel/RightPanelModel.h"

#include <QScreen>

namespace brenlux {

PanelGuards::PanelGuards(SidePanelController* left, SidePanelController* right, NativeMenuTracker* menus,
                         KeyboardActivityTracker* keyboard)
    : m_left(left)
    , m_right(right)
    , m_menus(menus)
    , m_keyboard(keyboard)
{
}

SidePanelController* PanelGuards::controller(PanelSide side) const
{
    return side == PanelSide::left ? m_left.data() : m_right.data();
}

void PanelGuards::setLeftPanelModel(LeftPanelModel* model)
{
    m_leftModel = model;
    m_leftModelAttached = model != nullptr;
}

void PanelGuards::setRightPanelModel(RightPanelModel* model)
{
    m_rightModel = model;
    m_rightModelAttached = model != nullptr;
}

void PanelGuards::addToast(SidePanelToastController* toast)
{
    if (toast == nullptr) {
        return;
    }
    // Only while the toast is on screen (a hidden window's frame is no region); a toast gone
    // since it was handed in gives the careful answer.
    QPointer<const SidePanelToastController> weak(toast);
    addCompanion(toast->side(), [weak](const QPointF& p) { return !weak || weak->containsToastPoint(p); });
}

void PanelGuards::addCompanion(PanelSide side, std::function<bool(const QPointF&)> contains)
{
    m_companions.emplace_back(side, std::move(contains));
}

bool PanelGuards::isContentGone() const
{
    return (m_leftModelAttached && !m_leftModel) || (m_rightModelAttached && !m_rightModel);
}

VerticalRange PanelGuards::centredSpan(double estimate, const QRectF& visibleFrame)
{
    const double height = std::min(visibleFrame.height(), estimate);
    const double middle = visibleFrame.center().y();
    return {middle - height / 2, middle + height / 2};
}

std::optional<VerticalRange> PanelGuards::panelSpan(PanelSide side, const QRectF& visibleFrame) const
{
    const SidePanelController* panel = controller(side);
    if (panel == nullptr) {
        return std::nullopt;
    }
    if (side == PanelSide::left && m_leftModelAttached) {
        if (!m_leftModel) {
            return std::nullopt;
        }
        return centredSpan(m_leftModel->panelHeight(), visibleFrame);
    }
    if (side == PanelSide::right && m_rightModelAttached) {
        if (!m_rightModel) {
            return std::nullopt;
        }
        return centredSpan(RightPanelModel::estimatedPanelHeight(m_rightModel->sections()), visibleFrame);
    }
    // Without a model the panel fills its window.
    return centredSpan(panel->size().height(), visibleFrame);
}

bool PanelGuards::pointerInside(PanelSide side, const QPointF& point) const
{
    const SidePanelController* panel = controller(side);
    if (panel == nullptr) {
        return true;
    }
    QRectF frame;
    QRectF visibleFrame;
    if (const auto& placed = panel->placedDisplay()) {
        frame = placed->frame;
        visibleFrame = placed->visibleFrame;
    } else if (const QScreen* screen = panel->panel()->screen()) {
        const PanelDisplay display = panelDisplay(screen);
        frame = display.frame;
        visibleFrame = display.visibleFrame;
    } else {
        return true;
    }
    const auto span = panelSpan(side, visibleFrame);
    if (!span) {
        return true;
    }
    QPointer<const SidePanelController> weak(panel);
    std::vector<std::function<bool(const QPointF&)>> regions {
        [side, frame, span](const QPointF& p) { return isPointInEdgeBand(side, p, frame, 1.0, span->lower, span->upper); },
        [weak](const QPointF& p) { return weak && weak->shapeContains(p); },
    };
    for (const auto& [companionSide, contains] : m_companions) {
        if (companionSide == side) {
            regions.push_back(contains);
        }
    }
    return isPointerNearRegions(regions, point, kPointerRadius);
}

bool PanelGuards::isBeingTypedIn(const QWindow* window) const
{
    if (window == nullptr || !window->isActive() || !m_keyboard || !m_keyboard->last()) {
        return false;
    }
    const auto& last = *m_keyboard->last();
    return last.window == static_cast<std::uint64_t>(window->winId())
        && uptimeSeconds() - last.time < kTypingWindowSeconds;
}

ScreenEdgeProtection PanelGuards::protection(PanelSide side) const
{
    if (!m_left || !m_right || !m_menus || !m_keyboard || isContentGone()) {
        return ScreenEdgeProtection::uncertainBecause(QStringLiteral("a panel, companion or the menu tracker is gone"));
    }
    if (buttonsHeld()) {
        return ScreenEdgeProtection::protectedBy(QStringLiteral("a mouse button is held"));
    }
    if (m_menus->tracking() > 0) {
        return ScreenEdgeProtection::protectedBy(QStringLiteral("a menu is open"));
    }
    if (side == PanelSide::left) {
        if (isBeingTypedIn(m_left->panel())) {
            return ScreenEdgeProtection::protectedBy(QStringLiteral("the panel is being typed in"));
        }
        if (m_leftModel && m_leftModel->creation()) {
            return ScreenEdgeProtection::protectedBy(QStringLiteral("workspace creation is in progress"));
        }
        return ScreenEdgeProtection::none();
    }
    if (isBeingTypedIn(m_right->panel()) || (m_calendarWindow && isBeingTypedIn(m_calendarWindow))) {
        return ScreenEdgeProtection::protectedBy(QStringLiteral("the panel or a companion is being typed in"));
    }
    if (m_rightModel && m_rightModel->isCustomizing()) {
        return ScreenEdgeProtection::protectedBy(QStringLiteral("Customize is open"));
    }
    if (m_rightModel && m_rightModel->selectedWidget()) {
        return ScreenEdgeProtection::protectedBy(QStringLiteral("a widget is selected for reordering"));
    }
    if (m_rightModel && m_rightModel->calendarScreen()) {
        return ScreenEdgeProtection::protectedBy(QStringLiteral("the Calendar flow is open"));
    }
    if (m_rightModel && m_rightModel->isActivityDetailsPinned()) {
        return ScreenEdgeProtection::protectedBy(QStringLiteral("a day card is pinned"));
    }
    return ScreenEdgeProtection::none();
}

} // namespace brenlux
