#include "panels/LeftPanelToastWindow.h"

#include "panels/CompanionInputShape.h"
#include "panels/CompanionWindowMover.h"
#include "panels/PanelContent.h"
#include "panels/PanelGeometry.h"
#include "panels/SidePanelController.h"
#include "panels/WindowShaping.h"

namespace brenlux {

LeftPanelToastWindow::LeftPanelToastWindow(KeyboardInput keyboard, QSize size)
    : m_keyboard(keyboard)
    , m_content(new PanelContentHost(this))
    , m_shape(CompanionInputShape::of(this))
{
    configurePanelWindow(*this, keyboard == KeyboardInput::whenAsked);
    setTitle(QStringLiteral("Brenlux companion"));
    resize(size);
    // The input shape is in place before the window is first mapped: nothing is clickable
    // until a card shows.
    create();
    m_shape->update();
}

LeftPanelToastWindow::~LeftPanelToastWindow()
{
    m_content->clear();
}

bool LeftPanelToastWindow::cardContains(const QPointF& point) const
{
    if (!isVisible()) {
        return false;
    }
    const QRectF frame = windowFrame(this);
    return m_shape->contains(QPointF(point.x() - minX(frame), maxY(frame) - point.y()));
}

void LeftPanelToastWindow::makeContentWhenFirstShown(QQmlEngine& engine, PanelContent content)
{
    m_contentEngine = &engine;
    m_contentForFirstShow = std::move(content);
}

void LeftPanelToastWindow::orderFrontAbove(QWindow* panel)
{
    if (!isVisible()) {
        if (m_contentForFirstShow && m_contentEngine) {
            const PanelContent content = std::move(*m_contentForFirstShow);
            m_contentForFirstShow.reset();
            m_content->load(*m_contentEngine, content);
        }
        m_shape->update();
        show();
    }
    if (panel == nullptr || !m_shaping || !m_shaping->stackAbove(this, panel)) {
        raise();
    }
}

void LeftPanelToastWindow::setWindowShaping(std::shared_ptr<WindowShaping> shaping)
{
    m_shaping = shaping;
    m_shape->setWindowShaping(std::move(shaping));
}

void LeftPanelToastWindow::orderOut()
{
    hide();
}

bool LeftPanelToastWindow::makeKey()
{
    if (m_keyboard == KeyboardInput::never) {
        return false;
    }
    requestActivate();
    return true;
}

} // namespace brenlux
