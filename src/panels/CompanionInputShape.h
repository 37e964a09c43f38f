#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QRegion>

#include "core/Subscription.h"

#include <memory>
#include <vector>

class QQuickWindow;

namespace brenlux {

class CompanionCard;
class WindowShaping;

// The pointer input shape of a window that shows cards (CompanionCard items): the union of
// the rounded rectangles of its visible, enabled cards. Pointer events outside it go to the
// windows below, so the window needs no pointer polling to be clicked through. The shape is
// recomputed before each frame the window draws (a card that moves, resizes, shows or hides
// makes one) and given to the X server only when it changed; without an X server it is only
// kept for hit tests. A press that began on a card keeps the pointer until it is released.
// Without a compositing manager (nothing blends a transparent window) the shape also bounds
// what the window draws, as the side panels' silhouette does; the bound comes and goes as a
// compositing manager stops and starts.
class CompanionInputShape final : public QObject {
    Q_OBJECT

public:
    // One card as the shape sees it, in the window's coordinates (y down).
    struct Card {
        QRectF rect;
        double radius = 0;
        bool operator==(const Card&) const = default;
    };

    // The window's shape, made on first use (a child of the window); a window makes it before
    // its content, so that its cards find it.
    static CompanionInputShape* of(QQuickWindow* window);

    // The window's shape when it has one.
    static CompanionInputShape* existing(const QQuickWindow* window);

    // Recomputes the shape now and gives it to the X server when it changed (or was never
    // given); answers whether it changed.
    bool update();
    // Recomputes it on the next turn of the event loop (many changes become one).
    void scheduleUpdate();

    const std::vector<Card>& cards() const { return m_shapes; }
    // The region given to the X server (the rounded corners in whole pixels).
    QRegion region() const { return m_region; }
    // Whether a point in the window's coordinates lies on a card (rounded corners exact).
    bool contains(const QPointF& point) const;

    // How the shape reaches the display; without one the shape is only kept for hit tests.
    void setWindowShaping(std::shared_ptr<WindowShaping> shaping);

    void add(CompanionCard* card);
    void remove(CompanionCard* card);

signals:
    void changed();

private:
    explicit CompanionInputShape(QQuickWindow* window);
    void apply();
    void shapeBoundsIfNeeded();

    QPointer<QQuickWindow> m_window;
    std::shared_ptr<WindowShaping> m_shaping;
    Subscription m_compositorSubscription;
    std::vector<QPointer<CompanionCard>> m_cards;
    std::vector<Card> m_shapes;
    QRegion m_region;
    bool m_applied = false;
    bool m_updateQueued = false;
    bool m_bounded = false;
};

} // namespace brenlux
