#include "panels/CompanionWindowMover.h"

#include "panels/PanelGeometry.h"

#include <QTimer>

namespace brenlux {

QRectF windowFrame(const QWindow* window)
{
    return screen_space::fromQt(QRectF(window->geometry()));
}

void setWindowFrame(QWindow* window, const QRectF& frame)
{
    window->setGeometry(screen_space::toQt(frame).toRect());
}

CompanionWindowMover::CompanionWindowMover(QWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

void CompanionWindowMover::move(const QRectF& frame)
{
    if (!m_window) {
        return;
    }
    const QRectF current = windowFrame(m_window);
    if (current == frame) {
        m_pending.reset();
        return;
    }
    if (current.size() == frame.size()) {
        setWindowFrame(m_window, frame);
        m_pending.reset();
        return;
    }
    // Keep the top-left corner where the new frame wants it, at the current size.
    setWindowFrame(m_window, QRectF(frame.x(), maxY(frame) - current.height(), current.width(), current.height()));
    m_pending = frame;
    if (!m_queued) {
        m_queued = true;
        const int generation = m_generation;
        QTimer::singleShot(0, this, [this, generation] { applyPending(generation); });
    }
}

void CompanionWindowMover::cancel()
{
    ++m_generation;
    m_pending.reset();
    m_queued = false;
}

void CompanionWindowMover::applyPending(int generation)
{
    if (generation != m_generation) {
        return;
    }
    m_queued = false;
    if (m_pending && m_window) {
        const QRectF frame = *std::exchange(m_pending, std::nullopt);
        setWindowFrame(m_window, frame);
    }
}

} // namespace brenlux
