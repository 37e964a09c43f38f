#include "left_panel/views/RowPinDrag.h"

#include "left_panel/views/LeftPanelViewData.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace brenlux {

namespace {

const Clock* g_clock = nullptr;
Scheduler* g_scheduler = nullptr;

} // namespace

RowPinDrag::RowPinDrag(QObject* parent)
    : QObject(parent)
{
}

RowPinDrag::~RowPinDrag()
{
    if (m_drag) {
        m_drag->rowRemoved();
    }
}

void RowPinDrag::useClock(const Clock* clock, Scheduler* scheduler)
{
    g_clock = clock;
    g_scheduler = scheduler;
}

void RowPinDrag::setViewData(LeftPanelViewData* viewData)
{
    if (m_viewData == viewData) {
        return;
    }
    m_viewData = viewData;
    QObject::disconnect(m_sessionWatch);
    if (viewData != nullptr) {
        // A change of the item's pin state or of the panel cancels a drag that began before it
        // (every row hears every change of the panel: only a row whose state moved says so).
        m_sessionWatch = connect(viewData, &LeftPanelViewData::displayChanged, this, [this] {
            if (m_drag) {
                const auto before = drawnState();
                m_drag->sessionChanged();
                if (drawnState() != before) {
                    Q_EMIT stateChanged();
                }
            }
        });
    }
    rebuild();
    Q_EMIT configured();
}

void RowPinDrag::setRowID(const QString& id)
{
    if (m_rowID == id) {
        return;
    }
    m_rowID = id;
    rebuild();
    Q_EMIT configured();
}

void RowPinDrag::setHoverPointer(AppHoverPointer* pointer)
{
    if (m_hoverPointer == pointer) {
        return;
    }
    m_hoverPointer = pointer;
    if (m_drag) {
        m_drag->hoverDrag().attach(m_rowID, pointer);
    }
    Q_EMIT configured();
}

void RowPinDrag::setPanelBounds(const QRectF& bounds)
{
    if (m_panelBounds == bounds) {
        return;
    }
    m_panelBounds = bounds;
    if (m_drag) {
        m_drag->setPanelBounds(bounds);
    }
    Q_EMIT configured();
}

void RowPinDrag::rebuild()
{
    if (m_drag) {
        m_drag->rowRemoved();
        m_drag.reset();
    }
    if (!m_viewData || m_rowID.isEmpty()) {
        return;
    }
    const Clock& clock = g_clock != nullptr ? *g_clock : SystemClock::shared();
    Scheduler& scheduler = g_scheduler != nullptr ? *g_scheduler : QtScheduler::shared();
    QPointer<RowPinDrag> self(this);
    PinnableRowDrag::Hooks hooks;
    hooks.makeSession = [self]() -> LeftPanelDragSession {
        if (!self || !self->m_viewData || !self->m_viewData->model()) {
            return {};
        }
        const auto item = self->m_viewData->rowItem(self->m_rowID);
        return item ? self->m_viewData->model()->makeDragSession(*item) : LeftPanelDragSession {};
    };
    hooks.finish = [self](const LeftPanelDragSession& session) {
        if (!self || !self->m_viewData || !self->m_viewData->model()) {
            return false;
        }
        const auto item = self->m_viewData->rowItem(self->m_rowID);
        return item && self->m_viewData->model()->finishPinDrag(session, *item);
    };
    hooks.reduceMotion = [self] {
        return self && self->m_viewData && self->m_viewData->model() && self->m_viewData->model()->reduceMotion
            && self->m_viewData->model()->reduceMotion();
    };
    hooks.escapeMonitor = [self](bool installed) {
        if (!self || QCoreApplication::instance() == nullptr) {
            return;
        }
        if (installed) {
            QCoreApplication::instance()->installEventFilter(self);
        } else {
            QCoreApplication::instance()->removeEventFilter(self);
        }
    };
    hooks.settled = [self](bool animated) {
        if (self) {
            self->m_settling = animated;
            Q_EMIT self->stateChanged();
        }
    };
    hooks.dragEnded = [self](std::uint64_t uptime) {
        if (self && self->m_viewData) {
            self->m_viewData->noteRowDragEnd(uptime);
        }
    };
    m_drag = std::make_unique<PinnableRowDrag>(m_rowID, clock, scheduler, std::move(hooks));
    m_drag->setPanelBounds(m_panelBounds);
    m_drag->hoverDrag().attach(m_rowID, m_hoverPointer);
}

int RowPinDrag::settleDuration() const
{
    const LeftPanelModel* model = m_viewData ? m_viewData->model() : nullptr;
    return qRound((model ? model->pinDragSettleDuration : LeftPanelModel::defaultPinDragSettleDuration) * 1000);
}

double RowPinDrag::now() const
{
    const Clock& clock = g_clock != nullptr ? *g_clock : SystemClock::shared();
    return static_cast<double>(clock.uptimeNanoseconds()) / 1e9;
}

void RowPinDrag::gestureStarted()
{
    if (m_drag) {
        m_settling = false;
        m_drag->gestureStateChanged(now());
        Q_EMIT stateChanged();
    }
}

void RowPinDrag::gestureEnded()
{
    if (m_drag) {
        m_drag->gestureStateChanged(std::nullopt);
        Q_EMIT stateChanged();
    }
}

void RowPinDrag::moved(QPointF translation)
{
    if (m_drag) {
        m_drag->changed(now(), translation);
        Q_EMIT stateChanged();
    }
}

void RowPinDrag::released(QPointF windowPoint, QPointF translation)
{
    if (m_hoverPointer) {
        m_hoverPointer->setRestingPoint(windowPoint);
    }
    if (m_drag) {
        m_drag->ended(now(), windowPoint, translation);
        Q_EMIT stateChanged();
    }
}

bool RowPinDrag::allowsClick() const
{
    // The panel's guard too: a pin can move another row under the pointer right after a drag,
    // and that row's own gate never saw the drag.
    const Clock& clock = g_clock != nullptr ? *g_clock : SystemClock::shared();
    return (!m_drag || m_drag->allowsClick()) && (!m_viewData || m_viewData->allowsRowClick(clock.uptimeNanoseconds()));
}

bool RowPinDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_drag) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && m_drag->escapePressed()) {
            Q_EMIT stateChanged();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brenlux
