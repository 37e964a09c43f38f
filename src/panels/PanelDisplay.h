#pragma once

#include "panels/PanelSide.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QScreen;

namespace brenlux {

// One screen as the panels see it, in y-up global points.
struct PanelDisplay {
    QString id;
    QRectF frame;
    QRectF visibleFrame;
    bool operator==(const PanelDisplay&) const = default;
};

// What a new display list means for one placed panel.
enum class PanelDisplayChange {
    unaffected, // not on screen, or not placed on a particular display
    replaced,   // its display is still there; the panel has been re-placed on it
    removed,    // its display is gone
};

// A vertical stretch of a display edge, from `lower` to `upper` (y-up).
struct VerticalRange {
    double lower = 0;
    double upper = 0;
    bool operator==(const VerticalRange&) const = default;
};

// The display of a screen: its name as id, its geometry and available geometry.
PanelDisplay panelDisplay(const QScreen* screen);
// One display per connected screen, in Qt's screen order.
QList<PanelDisplay> currentDisplays();

// The first display whose frame contains the point (left and bottom edges inclusive).
std::optional<PanelDisplay> displayContaining(const QList<PanelDisplay>& displays, const QPointF& point);
// The display nearest to the point; ties go to the smaller min x, then min y, then id.
std::optional<PanelDisplay> nearestDisplay(const QList<PanelDisplay>& displays, const QPointF& point);
// The stretches of the display's edge on `side` that no other display touches.
std::vector<VerticalRange> outerEdgeSegments(PanelSide side, const PanelDisplay& display,
                                             const QList<PanelDisplay>& displays);

// A panel whose placement depends on the displays (the side-panel controller).
class DisplayPlacedPanel {
public:
    virtual ~DisplayPlacedPanel() = default;
    virtual PanelDisplayChange displaysChanged(const QList<PanelDisplay>& displays) = 0;
};

// Hands every change of the screen configuration to the registered panels and has those
// whose display went away suspended.
class PanelDisplayChangeHandler {
public:
    struct Onboarding {
        bool operator==(const Onboarding&) const = default;
    };
    // A side slot or the onboarding slot.
    using Slot = std::variant<PanelSide, Onboarding>;

    void add(Slot slot, DisplayPlacedPanel* panel);
    void setSuspend(std::function<void(Slot)> suspend) { m_suspend = std::move(suspend); }

    void displaysChanged(const QList<PanelDisplay>& displays);

    const std::vector<std::pair<Slot, PanelDisplayChange>>& log() const { return m_log; }

private:
    std::vector<std::pair<Slot, DisplayPlacedPanel*>> m_panels;
    std::function<void(Slot)> m_suspend;
    std::vector<std::pair<Slot, PanelDisplayChange>> m_log;
};

} // namespace brenlux
