#include "panels/CompanionPlacement.h"

#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelDisplay.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelMorph.h"
#include "panels/SidePanelController.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace brenlux {

CompanionPlacement::CompanionPlacement(LeftPanelToastWindow* window, SidePanelController* panel, Presence presence,
                                       FrameRule rule, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_panel(panel)
    , m_rule(std::move(rule))
    , m_mover(window)
{
    PanelMorphAttached::setPresentation(window, panel->presentation());
    QPointer<CompanionPlacement> self(this);
    panel->addPhaseObserver([self, presence](SidePanelController::Phase phase) {
        if (!self) {
            return;
        }
        if (phase == SidePanelController::Phase::hidden) {
            self->orderOut();
        } else if (phase == SidePanelController::Phase::opened && presence == Presence::withPanel) {
            self->orderFront();
        }
    });
    panel->addRenderObserver([self](const PanelRenderState& state) {
        if (self) {
            self->m_drawnHeight = state.frame.height();
            self->reposition();
        }
    });
    panel->addPlacementObserver([self] {
        if (self) {
            self->reposition();
        }
    });
}

std::optional<QRectF> CompanionPlacement::toastFrame(const Anchor& anchor, double panelHeight, PanelSide side)
{
    constexpr double kInset = 16;
    // The window's top stays 32 above the outline's bottom, whatever the window's height.
    constexpr double kDropBelowOutline = LeftPanelToastWindow::kToastSize.height() - 32;
    if (anchor.bounds.isEmpty()) {
        return std::nullopt;
    }
    const QRectF& panel = anchor.panelFrame;
    const double drawn = anchor.drawnHeight.value_or(panelHeight);
    const double outlineBottom = panel.bottom() - (panel.height() - drawn) / 2 - drawn; // y-up: bottom() is the top
    const double y = std::round(std::max(outlineBottom - kDropBelowOutline, anchor.bounds.top()));
    const QSizeF size = LeftPanelToastWindow::kToastSize;
    // Fitted first beside the panel's left edge, so that both toasts stop at the same height.
    const QRectF fitted = fitFrameWithinBounds(QRectF(QPointF(panel.left() + kInset, y), size), anchor.bounds).frame;
    if (side == PanelSide::left) {
        return fitted;
    }
    const QRectF right(QPointF(panel.right() - kInset - size.width(), fitted.top()), size);
    return fitFrameWithinBounds(right, anchor.bounds).frame;
}

std::optional<CompanionPlacement::Anchor> CompanionPlacement::anchor() const
{
    if (!m_panel) {
        return std::nullopt;
    }
    std::optional<QRectF> bounds;
    if (const auto& display = m_panel->placedDisplay()) {
        bounds = display->visibleFrame;
    } else if (const QScreen* screen = m_panel->panel()->screen()) {
        bounds = panelDisplay(screen).visibleFrame;
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        bounds = panelDisplay(primary).visibleFrame;
    }
    if (!bounds) {
        return std::nullopt;
    }
    return Anchor {m_panel->windowFrame(), *bounds, m_drawnHeight};
}

void CompanionPlacement::reposition()
{
    if (!m_window || !m_rule) {
        return;
    }
    if (const auto where = anchor()) {
        if (const auto frame = m_rule(*where)) {
            m_mover.move(*frame);
        }
    }
}

void CompanionPlacement::orderFront()
{
    if (!m_window || !m_panel) {
        return;
    }
    reposition();
    m_window->orderFrontAbove(m_panel->panel());
}

void CompanionPlacement::orderOut()
{
    if (m_window) {
        m_window->orderOut();
    }
    m_mover.cancel();
}

} // namespace brenlux
