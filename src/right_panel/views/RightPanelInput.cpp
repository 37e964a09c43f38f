#include "right_panel/views/RightPanelInput.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QQuickWindow>

#include <algorithm>

namespace brenlux {

namespace {

using Phase = RightPanelWidgetPress::Phase;

bool isLifted(const std::optional<RightPanelWidgetPress>& press)
{
    return press && press->phase == Phase::lifted && !press->isCancelled;
}

} // namespace

// --- press tracker ---------------------------------------------------------------------------

RightPanelPressTracker::RightPanelPressTracker(QQuickItem* parent)
    : WidgetPressLayer(parent)
{
}

RightPanelPressTracker::~RightPanelPressTracker()
{
    dropPress();
}

void RightPanelPressTracker::setModel(QObject* model)
{
    auto* panelModel = qobject_cast<RightPanelModel*>(model);
    if (m_model != panelModel) {
        m_model = panelModel;
        emit modelChanged();
    }
}

void RightPanelPressTracker::setWidget(const QString& widget)
{
    if (m_widget != widget) {
        m_widget = widget;
        emit widgetChanged();
    }
}

RightPanelWidgetPress RightPanelPressTracker::moved(RightPanelWidgetPress press, QPointF start, QPointF point)
{
    press.pointerInWindow = point;
    if (press.phase == Phase::holding && QLineF(start, point).length() > kIgnoreDistance) {
        press.phase = Phase::ignored;
    }
    if (press.phase == Phase::lifted) {
        press.translation = point.y() - start.y();
    }
    return press;
}

void RightPanelPressTracker::mousePressEvent(QMouseEvent* event)
{
    if (!acceptsPress(event)) {
        return;
    }
    m_start = event->scenePosition();
    const auto widget = fromText<SettingsWidget>(m_widget);
    if (m_model && widget) {
        m_model->pressBegan(*widget, event->scenePosition());
    }
}

void RightPanelPressTracker::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_start || !m_model || !m_model->press()) {
        return;
    }
    m_model->pressMoved(moved(*m_model->press(), *m_start, event->scenePosition()));
    if (m_model && isLifted(m_model->press())) {
        setCursor(Qt::ClosedHandCursor);
    }
}

void RightPanelPressTracker::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_start || !m_model) {
        m_start.reset();
        return;
    }
    m_start.reset();
    const bool wasLifted = isLifted(m_model->press());
    const QPointF point = event->scenePosition();
    const bool over = m_model->isOverPanel ? m_model->isOverPanel(point) : true;
    m_model->pressEnded(over, point);
    if (wasLifted) {
        unsetCursor();
    }
}

void RightPanelPressTracker::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange && value.window == nullptr) {
        dropPress();
    }
    WidgetPressLayer::itemChange(change, value);
}

void RightPanelPressTracker::dropPress()
{
    if (m_start) {
        m_start.reset();
        if (m_model) {
            m_model->clearPress();
        }
    }
}

// --- edge scroller ---------------------------------------------------------------------------

RightPanelEdgeScroller::RightPanelEdgeScroller(QQuickItem* parent)
    : QQuickItem(parent)
{
    m_timer.setInterval(1000 / 60);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RightPanelEdgeScroller::tick);
}

void RightPanelEdgeScroller::setModel(QObject* model)
{
    auto* panelModel = qobject_cast<RightPanelModel*>(model);
    if (m_model != panelModel) {
        m_model = panelModel;
        emit modelChanged();
    }
}

void RightPanelEdgeScroller::setFlickable(QQuickItem* flickable)
{
    if (m_flickable != flickable) {
        m_flickable = flickable;
        emit flickableChanged();
    }
}

double RightPanelEdgeScroller::step(double fromTop, double fromBottom)
{
    if (fromBottom < kEdgeBand) {
        return kSpeed * std::min((kEdgeBand - fromBottom) / kEdgeBand, 1.0);
    }
    if (fromTop < kEdgeBand) {
        return -kSpeed * std::min((kEdgeBand - fromTop) / kEdgeBand, 1.0);
    }
    return 0;
}

void RightPanelEdgeScroller::tick()
{
    if (!m_model || !isLifted(m_model->press()) || !m_model->press()->pointerInWindow || !m_flickable) {
        return;
    }
    const double visible = m_flickable->height();
    const double maxOffset = std::max(0.0, m_flickable->property("contentHeight").toDouble() - visible);
    if (maxOffset <= 0) {
        return;
    }
    const double y = m_flickable->mapFromScene(*m_model->press()->pointerInWindow).y();
    const double delta0 = step(y, visible - y);
    if (delta0 == 0) {
        return;
    }
    const double offset = m_flickable->property("contentY").toDouble();
    const double next = std::clamp(offset + delta0, 0.0, maxOffset);
    const double delta = next - offset;
    if (delta == 0) {
        return;
    }
    m_flickable->setProperty("contentY", next);
    m_model->scrollPress(delta);
}

void RightPanelEdgeScroller::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        if (value.window) {
            if (!m_timer.isActive()) {
                m_timer.start();
            }
        } else {
            m_timer.stop();
        }
    }
    QQuickItem::itemChange(change, value);
}

// --- reorder monitor -------------------------------------------------------------------------

RightPanelReorderMonitor::RightPanelReorderMonitor(QQuickItem* parent)
    : QQuickItem(parent)
{
}

RightPanelReorderMonitor::~RightPanelReorderMonitor()
{
    uninstall();
}

void RightPanelReorderMonitor::setModel(QObject* model)
{
    auto* panelModel = qobject_cast<RightPanelModel*>(model);
    if (m_model != panelModel) {
        m_model = panelModel;
        emit modelChanged();
    }
}

void RightPanelReorderMonitor::install(QQuickWindow* window)
{
    if (m_window || !window) {
        return;
    }
    m_window = window;
    window->installEventFilter(this);
    m_activeConnection = connect(window, &QWindow::activeChanged, this, [this] {
        if (m_window && !m_window->isActive() && m_model && m_model->selectedWidget()) {
            m_model->setSelectedWidget(std::nullopt);
        }
    });
}

void RightPanelReorderMonitor::uninstall()
{
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    QObject::disconnect(m_activeConnection);
    m_window = nullptr;
}

void RightPanelReorderMonitor::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        uninstall();
        install(value.window);
    }
    QQuickItem::itemChange(change, value);
}

bool RightPanelReorderMonitor::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_model) {
        return false;
    }
    const Qt::KeyboardModifiers counted = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool plain = counted == Qt::NoModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return plain && m_model->handleKeyboardAction(RightPanelKeyAction::activate);
    case Qt::Key_Escape:
        if (m_model->handleKeyboardAction(RightPanelKeyAction::escape)) {
            return true;
        }
        if (plain && m_model->closeOnEscape) {
            m_model->closeOnEscape();
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (plain && m_model->moveToLeftPanel) {
            m_model->moveToLeftPanel();
            return true;
        }
        return false;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (counted != Qt::AltModifier || m_model->isCustomizing() || !m_model->selectedWidget()) {
            return false;
        }
        m_model->moveSelectedWidget(*m_model->selectedWidget(), key == Qt::Key_Down ? 1 : -1);
        return true;
    default:
        return false;
    }
}

bool RightPanelReorderMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || !m_model) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            m_model->panelMouseDown();
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            m_model->panelMouseUp();
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        return handleKey(key->key(), key->modifiers());
    }
    default:
        return false;
    }
}

} // namespace brenlux
