#pragma once

#include "panels/CompanionWindowMover.h"
#include "panels/PanelSide.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

namespace brenlux {

class LeftPanelToastWindow;
class SidePanelController;

// Keeps a companion window beside one side panel. The owner gives the rule that turns where
// the panel is into the window's frame (y-up points); the placement applies it on every drawn
// frame of the panel's morph, after every re-placement of the panel when the displays change,
// and whenever the owner calls reposition() (say, on a model change), and moves the window
// through a CompanionWindowMover. The window's views read the panel's morph (`PanelMorph`).
//
// With `Presence::withPanel` (the toasts, the details card) the window comes on screen, right
// above the panel, when the panel has opened, and goes when the panel is hidden. With
// `Presence::onRequest` (the calendar card) the owner calls orderFront() itself; the window
// still goes when the panel is hidden.
class CompanionPlacement final : public QObject {
    Q_OBJECT

public:
    enum class Presence { withPanel, onRequest };

    // Where the panel is, in y-up points.
    struct Anchor {
        QRectF panelFrame;               // the panel window's frame
        QRectF bounds;                   // the usable area of the panel's display
        std::optional<double> drawnHeight; // the height of the panel's surface as last drawn
    };
    using FrameRule = std::function<std::optional<QRectF>(const Anchor&)>;

    CompanionPlacement(LeftPanelToastWindow* window, SidePanelController* panel, Presence presence, FrameRule rule,
                       QObject* parent = nullptr);

    // The frame of a panel toast (y-up points): LeftPanelToastWindow::kToastSize (266 x 100),
    // its top 32 points above (its bottom 68 points under) the bottom of the panel's outline (the drawn height, else `panelHeight`, centred in the panel's
    // window) but not under the usable area, rounded to whole points, 16 in from the panel's
    // outer edge on `side`, fitted into the usable area. None without a usable area.
    static std::optional<QRectF> toastFrame(const Anchor& anchor, double panelHeight, PanelSide side);

    // Moves the window to the rule's frame; nothing happens without a panel, a usable area or
    // a frame from the rule.
    void reposition();
    // Repositions the window and puts it on screen right above the panel (without the
    // keyboard); again above the panel when it is already on screen.
    void orderFront();
    // Takes the window off screen and drops a move still queued.
    void orderOut();

    // The anchor now; none when the panel is gone or no display is known.
    std::optional<Anchor> anchor() const;
    CompanionWindowMover& mover() { return m_mover; }

private:
    QPointer<LeftPanelToastWindow> m_window;
    QPointer<SidePanelController> m_panel;
    FrameRule m_rule;
    CompanionWindowMover m_mover;
    std::optional<double> m_drawnHeight;
};

} // namespace brenlux
