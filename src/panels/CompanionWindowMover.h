#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWindow>

#include <optional>

namespace brenlux {

// Keeps a companion window (a toast or a details window beside a panel) at the frame its
// owner asks for. A size change keeps the window's top-left corner where it is at once and
// applies the new size on the next turn of the event loop, so that bursts of resizes within
// one turn become one. Frames are in y-up global points.
class CompanionWindowMover final : public QObject {
    Q_OBJECT

public:
    explicit CompanionWindowMover(QWindow* window, QObject* parent = nullptr);

    void move(const QRectF& frame);
    // Drops a queued resize.
    void cancel();

    QWindow* window() const { return m_window; }
    const std::optional<QRectF>& pending() const { return m_pending; }
    bool queued() const { return m_queued; }
    int generation() const { return m_generation; }

private:
    void applyPending(int generation);

    QPointer<QWindow> m_window;
    std::optional<QRectF> m_pending;
    bool m_queued = false;
    int m_generation = 0;
};

// A window's frame in y-up global points, and setting it.
QRectF windowFrame(const QWindow* window);
void setWindowFrame(QWindow* window, const QRectF& frame);

} // namespace brenlux
