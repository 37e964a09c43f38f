#include "panels/ScreenEdgeStripWindows.h"

#include <QPainter>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

constexpr double kTabWidth = 8;
constexpr double kTabHeight = 96;
constexpr int kFadeMs = 100;

} // namespace

QPainterPath screenEdgeTabPath(PanelSide side, const QRectF& rect)
{
    const double r = std::min(rect.height() / 2, rect.width());
    const double left = rect.left();
    const double right = rect.right();
    const double top = rect.top();
    const double bottom = rect.bottom();
    QPainterPath path;
    path.moveTo(left, top);
    path.lineTo(right - r, top);
    path.arcTo(QRectF(right - 2 * r, top, 2 * r, 2 * r), 90, -90);
    path.lineTo(right, bottom - r);
    path.arcTo(QRectF(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(left, bottom);
    path.closeSubpath();
    if (side == PanelSide::right) {
        QTransform mirror;
        mirror.translate(left + right, 0);
        mirror.scale(-1, 1);
        path = mirror.map(path);
    }
    return path;
}

double screenEdgeTabOffset(PanelSide side, double reveal)
{
    const double offset = reveal <= 0 ? kTabWidth : (1 - std::min(1.0, reveal)) * kTabWidth;
    return side == PanelSide::left ? -offset : offset;
}

ScreenEdgeTabWindow::ScreenEdgeTabWindow(PanelSide side)
    : m_side(side)
    , m_offset(screenEdgeTabOffset(side, 0))
    , m_target(m_offset)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
             | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::Tool);
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setTitle(side == PanelSide::left ? QStringLiteral("Brenlux left edge tab") : QStringLiteral("Brenlux right edge tab"));
    resize(static_cast<int>(kTabWidth), static_cast<int>(kTabHeight));
    m_slide.setEasingCurve(QEasingCurve::OutQuad);
    QObject::connect(&m_slide, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { setOffset(value.toDouble()); });
    QObject::connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        setOffset(m_target);
        if (auto done = std::exchange(m_slideDone, {})) {
            done();
        }
    });
}

void ScreenEdgeTabWindow::setOffset(double offset)
{
    if (offset != m_offset) {
        m_offset = offset;
        update();
    }
}

void ScreenEdgeTabWindow::setReveal(double reveal)
{
    m_slide.stop();
    m_slideDone = {};
    m_target = screenEdgeTabOffset(m_side, reveal);
    setOffset(m_target);
}

void ScreenEdgeTabWindow::freeze()
{
    m_slide.stop();
    m_slideDone = {};
    m_target = m_offset;
}

void ScreenEdgeTabWindow::animateReveal(double reveal, double seconds, std::function<void()> done)
{
    const double from = m_offset;
    m_slide.stop();
    m_slideDone = {};
    m_target = screenEdgeTabOffset(m_side, reveal);
    if (seconds > 0 && from != m_target) {
        m_slideDone = std::move(done);
        m_slide.setStartValue(from);
        m_slide.setEndValue(m_target);
        m_slide.setDuration(static_cast<int>(std::lround(seconds * 1000)));
        m_slide.start();
        return;
    }
    setOffset(m_target);
    if (done) {
        done();
    }
}

void ScreenEdgeTabWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(0, 0, width(), height()), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(), height());
    painter.translate(m_offset, 0);
    painter.fillPath(screenEdgeTabPath(m_side, bounds), Qt::black);
}

ScreenEdgeStripWindows::ScreenEdgeStripWindows(std::function<QRectF(const QRectF&)> toQt)
    : m_toQt(std::move(toQt))
{
}

ScreenEdgeStripWindows::~ScreenEdgeStripWindows() = default;

ScreenEdgeTabWindow* ScreenEdgeStripWindows::existingWindow(PanelSide side) const
{
    const auto it = m_windows.find(side);
    return it == m_windows.end() ? nullptr : it->second.get();
}

ScreenEdgeTabWindow* ScreenEdgeStripWindows::window(PanelSide side)
{
    auto& slot = m_windows[side];
    if (!slot) {
        slot = std::make_unique<ScreenEdgeTabWindow>(side);
    }
    return slot.get();
}

void ScreenEdgeStripWindows::place(ScreenEdgeTabWindow* window, const QRectF& frame)
{
    const QRect target = (m_toQt ? m_toQt(frame) : frame).toRect();
    if (window->geometry() != target) {
        window->setGeometry(target);
    }
}

void ScreenEdgeStripWindows::orderOutIfHidden(ScreenEdgeTabWindow* window)
{
    if (window->opacity() == 0 || std::abs(std::abs(window->targetOffset()) - kTabWidth) < 0.01) {
        window->hide();
    }
}

void ScreenEdgeStripWindows::present(PanelSide side, const QRectF& frame, double reveal, double duration)
{
    ScreenEdgeTabWindow* tab = window(side);
    place(tab, frame);
    if (auto fade = m_fades.find(side); fade != m_fades.end()) {
        fade->second->stop();
    }
    if (!tab->isVisible()) {
        if (reveal <= 0) {
            return;
        }
        tab->setReveal(0);
        tab->setOpacity(1);
        tab->show();
    }
    QPointer<ScreenEdgeTabWindow> weak(tab);
    std::function<void()> done;
    if (reveal <= 0) {
        done = [weak] {
            if (weak) {
                orderOutIfHidden(weak);
            }
        };
    }
    tab->animateReveal(reveal, duration, std::move(done));
    if (tab->opacity() != 1) {
        tab->setOpacity(1);
    }
}

void ScreenEdgeStripWindows::fadeOut(PanelSide side, const QRectF& frame, bool immediately)
{
    ScreenEdgeTabWindow* tab = window(side);
    place(tab, frame);
    if (!tab->isVisible()) {
        return;
    }
    tab->freeze();
    if (tab->opacity() == 0) {
        return;
    }
    if (immediately) {
        tab->setOpacity(0);
        tab->hide();
        return;
    }
    auto& fade = m_fades[side];
    if (!fade) {
        fade = std::make_unique<QVariantAnimation>();
        fade->setEasingCurve(QEasingCurve::InOutQuad);
    }
    fade->stop();
    QObject::disconnect(fade.get(), nullptr, nullptr, nullptr);
    QPointer<ScreenEdgeTabWindow> weak(tab);
    fade->setStartValue(tab->opacity());
    fade->setEndValue(0.0);
    fade->setDuration(kFadeMs);
    QObject::connect(fade.get(), &QVariantAnimation::valueChanged, tab, [weak](const QVariant& value) {
        if (weak) {
            weak->setOpacity(value.toDouble());
        }
    });
    QObject::connect(fade.get(), &QVariantAnimation::finished, tab, [weak] {
        if (weak) {
            weak->setOpacity(0);
            orderOutIfHidden(weak);
        }
    });
    fade->start();
}

void ScreenEdgeStripWindows::hideAll()
{
    for (auto& [side, fade] : m_fades) {
        fade->stop();
    }
    for (auto& [side, tab] : m_windows) {
        tab->setReveal(0);
        tab->setOpacity(0);
        tab->hide();
    }
}

} // namespace brenlux
