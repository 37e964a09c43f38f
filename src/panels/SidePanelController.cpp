#include "panels/SidePanelController.h"

#include "panels/PanelGeometry.h"
#include "panels/PanelMorph.h"
#include "panels/PanelSilhouette.h"
#include "panels/WindowShaping.h"
#include "panels/ForcedAppearance.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

// The length of one display frame of the main screen, at least 30 frames per second.
int oneFrameMs()
{
    double hz = 60.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        hz = std::max(30.0, screen->refreshRate());
    }
    return std::max(1, static_cast<int>(std::lround(1000.0 / hz)));
}

std::function<QByteArray(PanelSide)>& emptySurface()
{
    static std::function<QByteArray(PanelSide)> qml;
    return qml;
}

} // namespace

void configurePanelWindow(QQuickWindow& window, bool acceptsKeyboardInput)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint
        | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (!acceptsKeyboardInput) {
        flags |= Qt::WindowDoesNotAcceptFocus;
    }
    window.setFlags(flags);
    QSurfaceFormat surface = window.format();
    surface.setAlphaBufferSize(8);
    window.setFormat(surface);
    window.setColor(Qt::transparent);
    // The panels and their companions draw dark whatever the desktop uses.
    forceDarkAppearance(window);
}

SidePanel::SidePanel(PanelSide side, bool acceptsKeyboardInput)
    : m_side(side)
    , m_acceptsKeyboardInput(acceptsKeyboardInput)
{
    configurePanelWindow(*this, acceptsKeyboardInput);
    setTitle(side == PanelSide::left ? QStringLiteral("Brenlux left panel") : QStringLiteral("Brenlux right panel"));
    setProperty(kAcceptsSearchCommandsProperty, true);
}

bool SidePanel::event(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress) {
        return QQuickWindow::event(event);
    }
    const QQuickItem* before = focusedItem();
    const QPointF position = static_cast<QMouseEvent*>(event)->scenePosition();
    const bool result = QQuickWindow::event(event);
    const QQuickItem* focused = focusedItem();
    if (m_acceptsKeyboardInput && !isActive() && focused != nullptr
        && focused->flags().testFlag(QQuickItem::ItemAcceptsInputMethod)
        && (focused != before || focused->contains(focused->mapFromScene(position)))) {
        emit pressNeedsKeyboard();
    }
    return result;
}

QQuickItem* SidePanel::focusedItem() const
{
    // Without the keyboard no item has active focus; the focus chain says which one will.
    QQuickItem* item = contentItem();
    while (item->isFocusScope() && item->scopedFocusItem() != nullptr) {
        item = item->scopedFocusItem();
    }
    return item == contentItem() ? nullptr : item;
}

void SidePanel::keyPressEvent(QKeyEvent* event)
{
    if (m_keyEquivalents && m_keyEquivalents(*this, *event)) {
        event->accept();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

SidePanelController::DisplayPlacement SidePanelController::DisplayPlacement::live()
{
    return {
        .displays = [] { return currentDisplays(); },
        .cursor = [] { return screen_space::fromQt(QPointF(QCursor::pos())); },
    };
}

SidePanelController::SidePanelController(PanelSide side, bool acceptsKeyboardInput, PanelPresentation* presentation,
                                         QQmlEngine* engine, const PanelContent& content, QSizeF size, QObject* parent)
    : QObject(parent)
    , m_side(side)
    , m_size(size)
    , m_presentation(presentation)
    , m_panel(std::make_unique<SidePanel>(side, acceptsKeyboardInput))
    , m_engine(engine)
    , m_content(new PanelContentHost(m_panel.get()))
{
    registerPanelQmlTypes();
    PanelMorphAttached::setPresentation(m_panel.get(), presentation);
    m_panel->resize(size.toSize());
    setContent(content);

    if (presentation != nullptr) {
        QPointer<SidePanelController> guard(this);
        presentation->renderObserver()->setOnRender([guard](const PanelRenderState& state) {
            if (guard) {
                guard->handleRender(state);
            }
        });
        QPointer<SidePanel> window(m_panel.get());
        presentation->setCurrentDisplay([window]() -> std::optional<QString> {
            if (window && window->screen() != nullptr) {
                return window->screen()->name();
            }
            return std::nullopt;
        });
    }
    connect(m_panel.get(), &QWindow::screenChanged, this, [this](QScreen* screen) {
        if (m_presentation && screen != nullptr) {
            m_presentation->retargetDriver(screen->name());
        }
    });
    m_panel->create();
}

SidePanelController::~SidePanelController()
{
    if (m_presentation) {
        m_presentation->renderObserver()->setOnRender(nullptr);
        m_presentation->setCurrentDisplay(nullptr);
    }
    m_content->clear();
}

std::optional<QString> SidePanelController::setContent(const PanelContent& content)
{
    m_contentForFirstShow.reset();
    if (content.madeWhenFirstShown && !m_panel->isVisible()) {
        m_contentForFirstShow = content;
        m_contentForFirstShow->madeWhenFirstShown = false;
        m_content->clear();
        m_contentError.clear();
        return std::nullopt;
    }
    m_contentError.clear();
    if (!content.source.isEmpty() && m_engine) {
        if (auto error = m_content->load(*m_engine, content)) {
            m_contentError = *error;
        }
    } else if (!content.source.isEmpty()) {
        m_contentError = QStringLiteral("no QML engine");
    }
    if (content.source.isEmpty() || !m_contentError.isEmpty()) {
        showEmptySurface();
    }
    if (m_contentError.isEmpty()) {
        return std::nullopt;
    }
    return m_contentError;
}

void SidePanelController::setEmptySurface(std::function<QByteArray(PanelSide side)> qml)
{
    emptySurface() = std::move(qml);
}

void SidePanelController::showEmptySurface()
{
    if (!m_engine || !emptySurface()) {
        m_content->clear();
        return;
    }
    QQmlComponent component(m_engine);
    component.setData(emptySurface()(m_side), QUrl());
    m_content->load(component, {});
}

void SidePanelController::prepareFirstShow()
{
    // Only the software scene graph draws a window that is not on screen (into its own image).
    if (m_shownOnce || m_panel->isVisible() || m_content->item() == nullptr
        || m_panel->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        return;
    }
    m_panel->grabWindow();
}

bool SidePanelController::isVisible() const
{
    return m_panel->isVisible();
}

QRectF SidePanelController::windowFrame() const
{
    return screen_space::fromQt(QRectF(m_panel->geometry()));
}

QRectF SidePanelController::displayFrame(PanelSide side, const PanelDisplay& display, QSizeF size)
{
    const QRectF& v = display.visibleFrame;
    const double w = std::min(v.width(), size.width());
    const double h = std::min(v.height(), size.height());
    const double x = side == PanelSide::left ? minX(v) : maxX(v) - w;
    double y = roundPoint(midY(v) - h / 2);
    y = std::max(y, minY(v));
    y = std::min(y, maxY(v) - h);
    return {x, y, w, h};
}

QRectF SidePanelController::mainDisplayFrame(PanelSide side, const PanelDisplay& mainScreen, QSizeF size)
{
    const QRectF& v = mainScreen.visibleFrame;
    const QRectF& f = mainScreen.frame;
    const double h = std::min(v.height(), size.height());
    const double w = size.width();
    const double y = roundPoint(midY(v) - h / 2);
    const double x = side == PanelSide::left ? minX(f) : maxX(f) - w;
    return {x, y, w, h};
}

std::optional<QRectF> SidePanelController::targetFrame()
{
    if (m_displayPlacement) {
        if (isVisible() && m_placedDisplay) {
            return windowFrame();
        }
        const QList<PanelDisplay> displays = m_displayPlacement->displays ? m_displayPlacement->displays() : QList<PanelDisplay> {};
        const QPointF cursor = m_displayPlacement->cursor ? m_displayPlacement->cursor() : QPointF();
        std::optional<PanelDisplay> display = displayContaining(displays, cursor);
        if (!display) {
            display = nearestDisplay(displays, cursor);
        }
        if (!display) {
            return std::nullopt;
        }
        m_placedDisplay = display;
        return displayFrame(m_side, *display, m_size);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr && !QGuiApplication::screens().isEmpty()) {
        screen = QGuiApplication::screens().constFirst();
    }
    if (screen == nullptr) {
        return std::nullopt;
    }
    return mainDisplayFrame(m_side, panelDisplay(screen), m_size);
}

void SidePanelController::setWindowFrame(const QRectF& frame)
{
    m_panel->setGeometry(screen_space::toQt(frame).toRect());
}

void SidePanelController::orderFront()
{
    if (m_contentForFirstShow) {
        const PanelContent content = std::move(*m_contentForFirstShow);
        m_contentForFirstShow.reset();
        setContent(content);
    }
    followCompositor();
    updateShapes(nullptr);
    m_shownOnce = true;
    m_panel->show();
    m_panel->raise();
}

void SidePanelController::open(std::function<void()> completion)
{
    const std::optional<QRectF> target = targetFrame();
    if (!target) {
        completion();
        return;
    }
    if (!isVisible()) {
        if (m_presentation) {
            m_presentation->snapTo(0);
        }
        setWindowFrame(*target);
        orderFront();
        for (const auto& observer : m_openingObservers) {
            observer(true);
        }
    }
    if (!m_presentation) {
        completion();
        notifyPhase(Phase::opened);
        return;
    }
    const std::uint64_t id = m_presentation->animateTo(1);
    QPointer<SidePanelController> guard(this);
    setPendingCompletion([id](const PanelRenderState& state) { return state.morphID == id && state.progress >= 1; }, false,
                         [guard, completion = std::move(completion)] {
                             completion();
                             if (guard) {
                                 guard->notifyPhase(Phase::opened);
                             }
                         });
}

void SidePanelController::close(std::function<void()> completion)
{
    if (!isVisible() || !m_presentation) {
        completion();
        return;
    }
    notifyPhase(Phase::closing);
    const std::uint64_t id = m_presentation->animateTo(PanelPresentation::kClosedProgress);
    setPendingCompletion(
        [id](const PanelRenderState& state) {
            return state.morphID == id && state.settled
                && PanelSilhouette::outlinePath(state.side, state.progress, QRectF(QPointF(0, 0), state.frame.size())).isEmpty();
        },
        true, std::move(completion));
}

void SidePanelController::showImmediately()
{
    const std::optional<QRectF> target = targetFrame();
    if (!target) {
        return;
    }
    m_pending.reset();
    const bool wasVisible = isVisible();
    if (!wasVisible) {
        for (const auto& observer : m_openingObservers) {
            observer(false);
        }
    }
    if (m_presentation) {
        m_presentation->snapTo(1);
    }
    setWindowFrame(*target);
    orderFront();
    notifyPhase(Phase::opened);
}

void SidePanelController::hideImmediately()
{
    m_pending.reset();
    if (isVisible()) {
        for (const auto& observer : m_orderOutObservers) {
            observer();
        }
    }
    m_panel->hide();
    if (m_presentation) {
        m_presentation->snapTo(0);
    }
    m_placedDisplay.reset();
    notifyPhase(Phase::hidden);
}

void SidePanelController::suspend()
{
    m_hiddenBySuspension = true;
    hideImmediately();
    m_hiddenBySuspension = false;
}

void SidePanelController::setPendingCompletion(std::function<bool(const PanelRenderState&)> isDone, bool confirm,
                                               std::function<void()> completion)
{
    const int id = ++m_nextCompletionId;
    m_pending = PendingCompletion {id, std::move(isDone), confirm, std::move(completion)};
    QTimer::singleShot(0, this, [this, id] {
        if (m_presentation) {
            if (const auto& latest = m_presentation->renderObserver()->latest()) {
                check(id, *latest);
            }
        }
    });
}

void SidePanelController::handleRender(const PanelRenderState& state)
{
    updateShapes(&state);
    for (const auto& observer : m_renderObservers) {
        observer(state);
    }
    if (m_pending) {
        const int id = m_pending->id;
        QTimer::singleShot(0, this, [this, id, state] { check(id, state); });
    }
}

void SidePanelController::check(int id, const PanelRenderState& state)
{
    if (!m_pending || m_pending->id != id || !m_pending->isDone(state)) {
        return;
    }
    if (!m_pending->confirmOnNextFrame) {
        auto completion = std::move(m_pending->completion);
        m_pending.reset();
        completion();
        return;
    }
    QTimer::singleShot(oneFrameMs(), this, [this, id] { confirm(id); });
}

void SidePanelController::confirm(int id)
{
    if (!m_pending || m_pending->id != id || !m_presentation) {
        return;
    }
    const auto& latest = m_presentation->renderObserver()->latest();
    if (!latest || !m_pending->isDone(*latest)) {
        return;
    }
    auto completion = std::move(m_pending->completion);
    m_pending.reset();
    completion();
}

void SidePanelController::setWindowShaping(std::shared_ptr<WindowShaping> shaping)
{
    m_compositorSubscription.reset();
    m_shaping = std::move(shaping);
    if (m_shaping) {
        m_compositorSubscription = m_shaping->observeCompositor([this](bool) { followCompositor(); });
    }
    followCompositor();
}

void SidePanelController::followCompositor()
{
    const bool shaped = m_shaping && m_shaping->isAvailable() && !m_shaping->compositorRunning();
    if (shaped == m_shaped) {
        return;
    }
    m_shaped = shaped;
    if (!shaped) {
        if (m_shaping) {
            m_shaping->setBoundingShape(m_panel.get(), std::nullopt);
        }
    } else if (isVisible()) {
        updateShapes(nullptr);
    }
}

void SidePanelController::updateShapes(const PanelRenderState* state)
{
    if (state != nullptr) {
        // Where the surface is drawn inside the window: its content may draw it shorter than
        // the window (centred), and only that part is the panel.
        const QRectF drawn = screen_space::toQt(state->frame).translated(-QPointF(m_panel->position()));
        m_drawnArea = drawn.isEmpty() ? std::nullopt : std::optional<QRectF>(drawn);
    }
    if (!m_shaping || !m_shaping->isAvailable()) {
        return;
    }
    const QRectF window(QPointF(0, 0), QSizeF(m_panel->size()));
    const QRectF area = m_drawnArea ? m_drawnArea->intersected(window) : window;
    const double progress = m_presentation ? m_presentation->progress() : 1.0;
    const QPainterPath outline = PanelSilhouette::outlinePath(m_side, progress, area);
    const QRegion region(outline.toFillPolygon().toPolygon(), Qt::WindingFill);
    m_shaping->setInputShape(m_panel.get(), region);
    if (m_shaped) {
        m_shaping->setBoundingShape(m_panel.get(), region);
    }
}

PanelDisplayChange SidePanelController::displaysChanged(const QList<PanelDisplay>& displays)
{
    if (!isVisible() || !m_placedDisplay) {
        return PanelDisplayChange::unaffected;
    }
    const auto found = std::find_if(displays.begin(), displays.end(),
                                    [this](const PanelDisplay& display) { return display.id == m_placedDisplay->id; });
    if (found == displays.end()) {
        return PanelDisplayChange::removed;
    }
    m_placedDisplay = *found;
    const QRectF frame = displayFrame(m_side, *found, m_size);
    if (frame != windowFrame()) {
        setWindowFrame(frame);
        updateShapes(nullptr);
        if (m_presentation) {
            if (const auto& latest = m_presentation->renderObserver()->latest()) {
                for (const auto& observer : m_renderObservers) {
                    observer(*latest);
                }
            }
        }
    }
    for (const auto& observer : m_placementObservers) {
        observer();
    }
    return PanelDisplayChange::replaced;
}

bool SidePanelController::shapeContains(const QPointF& point) const
{
    if (!isVisible() || !m_presentation) {
        return false;
    }
    const auto& latest = m_presentation->renderObserver()->latest();
    if (!latest) {
        return false;
    }
    const QRectF& frame = latest->frame;
    if (point.x() < minX(frame) || point.x() > maxX(frame) || point.y() < minY(frame) || point.y() > maxY(frame)) {
        return false;
    }
    const QPointF local(point.x() - minX(frame), maxY(frame) - point.y());
    return PanelSilhouette::outlinePath(latest->side, latest->progress, QRectF(QPointF(0, 0), frame.size())).contains(local);
}

void SidePanelController::notifyPhase(Phase phase)
{
    for (const auto& observer : m_phaseObservers) {
        observer(phase);
    }
}

QString toText(SidePanelController::Phase phase)
{
    switch (phase) {
    case SidePanelController::Phase::opened:
        return QStringLiteral("opened");
    case SidePanelController::Phase::closing:
        return QStringLiteral("closing");
    case SidePanelController::Phase::hidden:
        return QStringLiteral("hidden");
    }
    return {};
}

} // namespace brenlux
