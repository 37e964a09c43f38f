#pragma once

#include "panels/ForcedAppearance.h"
#include "panels/PanelContent.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>

#include <memory>
#include <optional>

class QPointF;

namespace brenlux {

class CompanionInputShape;
class WindowShaping;

// The one window class of the panels' companions: the toasts of both panels, the details card
// beside the right panel and the calendar card. Frameless and outside the window manager's
// control (override-redirect on X11), transparent and without shadow, drawn dark whatever the
// desktop uses, and taking pointer input only over the CompanionCard items of its content
// (clicks anywhere else reach the windows below). It never takes the keyboard, unless it was
// made with `KeyboardInput::whenAsked` and makeKey() is called. Its owner places it beside its
// panel through a CompanionPlacement.
class LeftPanelToastWindow final : public QQuickWindow {
    Q_OBJECT

public:
    enum class KeyboardInput { never, whenAsked };

    // The toast's size, room for its tallest card (an error of two lines); the details and
    // calendar windows get theirs from their frames.
    static constexpr QSize kToastSize {266, 100};
    // The window property the kit's per-window appearance scope reads ("dark" here).
    static constexpr auto kAppearanceProperty = kWindowAppearanceProperty;

    explicit LeftPanelToastWindow(KeyboardInput keyboard = KeyboardInput::never, QSize size = kToastSize);
    ~LeftPanelToastWindow() override;

    KeyboardInput keyboardInput() const { return m_keyboard; }

    // The window's content: a QML file with the models its root requires.
    PanelContentHost& content() const { return *m_content; }
    // Loads `content` into the window right before it is first put on screen, for a card most
    // runs never show: start-up then neither compiles nor builds its views.
    void makeContentWhenFirstShown(QQmlEngine& engine, PanelContent content);
    // Where its cards are, the pointer input shape.
    CompanionInputShape& inputShape() const { return *m_shape; }
    // Whether a y-up global point lies on one of its cards; false while the window is hidden.
    // The auto-close check counts such a point as inside the panel.
    bool cardContains(const QPointF& point) const;

    // How the window's input shape and stacking reach the display (the X server in the app);
    // without one the whole window takes the pointer and it is only raised.
    void setWindowShaping(std::shared_ptr<WindowShaping> shaping);

    // Puts the window on screen without activating it (or stacks it again), directly above
    // `panel` in the stacking order.
    void orderFrontAbove(QWindow* panel);
    void orderOut();
    // Gives the window the keyboard; false (and nothing happens) when it never takes it.
    bool makeKey();

private:
    KeyboardInput m_keyboard;
    PanelContentHost* m_content;   // child of the window
    CompanionInputShape* m_shape;  // child of the window
    std::shared_ptr<WindowShaping> m_shaping;
    QPointer<QQmlEngine> m_contentEngine;
    std::optional<PanelContent> m_contentForFirstShow;
};

} // namespace brenlux
