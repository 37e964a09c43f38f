#pragma once

#include "panels/ScreenEdgeStripPresenting.h"

#include <QPainterPath>
#include <QPointer>
#include <QRasterWindow>
#include <QVariantAnimation>

#include <functional>
#include <map>
#include <memory>

namespace brenlux {

// The outline of an edge tab in `rect`: straight along the screen edge, both outer corners
// bent with a radius of the smaller of half its height and its width.
QPainterPath screenEdgeTabPath(PanelSide side, const QRectF& rect);
// Where the tab sits inside its window for a reveal: 0 fully out, ±8 hidden past the edge.
double screenEdgeTabOffset(PanelSide side, double reveal);

// One small black tab at a screen edge: a frameless window that takes no input and no focus,
// drawing the tab shifted by its current offset (the part outside the window is cut off).
class ScreenEdgeTabWindow final : public QRasterWindow {
    Q_OBJECT

public:
    explicit ScreenEdgeTabWindow(PanelSide side);

    PanelSide side() const { return m_side; }
    // The offset the user sees now.
    double presentedOffset() const { return m_offset; }
    double targetOffset() const { return m_target; }
    bool isSliding() const { return m_slide.state() == QAbstractAnimation::Running; }

    void setReveal(double reveal);
    // Slides to `reveal` from where the tab is seen, easing out; `done` runs at the end.
    void animateReveal(double reveal, double seconds, std::function<void()> done = {});
    // Stops a slide where it is seen.
    void freeze();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setOffset(double offset);

    PanelSide m_side;
    double m_offset;
    double m_target;
    QVariantAnimation m_slide;
    std::function<void()> m_slideDone;
};

// The live edge tabs: one window per side, made the first time it is needed.
class ScreenEdgeStripWindows final : public ScreenEdgeStripPresenting {
public:
    // `toQt` turns a y-up global rectangle into Qt's global coordinates.
    explicit ScreenEdgeStripWindows(std::function<QRectF(const QRectF&)> toQt);
    ~ScreenEdgeStripWindows() override;

    void present(PanelSide side, const QRectF& frame, double reveal, double duration) override;
    void fadeOut(PanelSide side, const QRectF& frame, bool immediately) override;
    void hideAll() override;

    ScreenEdgeTabWindow* window(PanelSide side);
    // The window if made, without making it.
    ScreenEdgeTabWindow* existingWindow(PanelSide side) const;

private:
    void place(ScreenEdgeTabWindow* window, const QRectF& frame);
    static void orderOutIfHidden(ScreenEdgeTabWindow* window);

    std::function<QRectF(const QRectF&)> m_toQt;
    std::map<PanelSide, std::unique_ptr<ScreenEdgeTabWindow>> m_windows;
    std::map<PanelSide, std::unique_ptr<QVariantAnimation>> m_fades;
};

} // namespace brenlux
