#pragma once

#include "panels/PanelContent.h"
#include "panels/PanelDisplay.h"
#include "panels/PanelPresentation.h"
#include "panels/PanelSearchCommandWindow.h"
#include "panels/PanelSide.h"
#include "panels/SidePanelPresenting.h"

#include "core/Subscription.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSizeF>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QQmlEngine;
class QQuickItem;

namespace brenlux {

class WindowShaping;

// Makes a window of the panels (a side panel or a companion): frameless, always on top,
// bypassing the window manager (override-redirect on X11), transparent and without shadow;
// it takes the keyboard only when `acceptsKeyboardInput` and made key on purpose.
void configurePanelWindow(QQuickWindow& window, bool acceptsKeyboardInput);

// A side panel's window: frameless, always on top and bypassing the window manager
// (override-redirect on X11). It takes the keyboard only when made key on purpose, and takes
// search commands.
class SidePanel final : public QQuickWindow {
    Q_OBJECT

public:
    // Handles a key press before the focused item sees it; true when it used the key.
    using KeyEquivalentHandler = std::function<bool(const QQuickWindow&, const QKeyEvent&)>;

    SidePanel(PanelSide side, bool acceptsKeyboardInput);

    bool acceptsKeyboardInput() const { return m_acceptsKeyboardInput; }
    PanelSide side() const { return m_side; }

    // The search commands of the panel's views (Select All in the claimed search field).
    void setKeyEquivalentHandler(KeyEquivalentHandler handler) { m_keyEquivalents = std::move(handler); }

signals:
    // A press put the keyboard focus into a text field (or landed on the focused one) while the
    // panel does not have the keyboard. Nothing activates a window that bypasses the window
    // manager on a click, so the panel's keyboard keeper makes it key.
    void pressNeedsKeyboard();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The item that has, or will have once the panel is key, the keyboard focus.
    QQuickItem* focusedItem() const;

    PanelSide m_side;
    bool m_acceptsKeyboardInput;
    KeyEquivalentHandler m_keyEquivalents;
};

// Owns one edge panel window: places it on a display, drives its animated open and close
// through the panel's presentation, reports completion once the drawn morph has really
// reached its end, lets pointer events through outside the drawn silhouette (X input
// shapes), re-places it when the displays change and tells its observers about every step.
class SidePanelController final : public QObject, public SidePanelPresenting, public DisplayPlacedPanel {
    Q_OBJECT

public:
    enum class Phase { opened, closing, hidden };

    // How the display is chosen: the one with the pointer (else the nearest); without a
    // placement panels open on the main screen. Both queries work in y-up global points.
    struct DisplayPlacement {
        std::function<QList<PanelDisplay>()> displays;
        std::function<QPointF()> cursor;

        // The live screens and pointer.
        static DisplayPlacement live();
    };

    static constexpr QSizeF kLeftSize {317, 832};
    static constexpr QSizeF kRightSize {317, 675};
    static constexpr QSizeF kOnboardingSize {317, 720};

    // The QML of the empty surface a panel without content shows on `side`: the kit's surface,
    // which ui::prepareEngine sets (the panels stand below the kit). Without it such a panel
    // shows nothing.
    static void setEmptySurface(std::function<QByteArray(PanelSide side)> qml);

    // `content` is a QML file whose root item is laid over the whole panel (it wraps itself in
    // the kit's PanelSurface), with the models its root item requires; an empty source shows an
    // empty surface. The presentation is not owned.
    SidePanelController(PanelSide side, bool acceptsKeyboardInput, PanelPresentation* presentation, QQmlEngine* engine,
                        const PanelContent& content, QSizeF size, QObject* parent = nullptr);
    ~SidePanelController() override;

    // SidePanelPresenting
    void open(std::function<void()> completion) override;
    void close(std::function<void()> completion) override;
    void showImmediately() override;
    void hideImmediately() override;
    void suspend() override;

    // DisplayPlacedPanel
    PanelDisplayChange displaysChanged(const QList<PanelDisplay>& displays) override;

    // Replaces the panel's content (content made when first shown waits for the first show).
    // When it cannot be made (the file does not load, a required
    // property of its root gets no model, a model names no property of the root or has the
    // wrong type), the panel shows its empty surface, so that it still opens and closes, and
    // the error text is answered and kept in contentError().
    std::optional<QString> setContent(const PanelContent& content);
    const QString& contentError() const { return m_contentError; }

    // Draws the panel once off screen while it has never been shown, so that its first opening
    // finds its views laid out, their images loaded and their scene graph made, as every later
    // opening does. Nothing once it has been shown, or while it has no view at all.
    void prepareFirstShow();
    bool hasBeenShown() const { return m_shownOnce; }

    // Whether a y-up global point lies inside the silhouette as last drawn.
    bool shapeContains(const QPointF& point) const;

    void setDisplayPlacement(std::optional<DisplayPlacement> placement) { m_displayPlacement = std::move(placement); }
    // Lets pointer events through outside the silhouette (and, without a compositing manager,
    // clips the window to it); without shaping the whole window takes the pointer.
    // The window follows the compositing manager as it starts and stops.
    void setWindowShaping(std::shared_ptr<WindowShaping> shaping);
    const std::optional<PanelDisplay>& placedDisplay() const { return m_placedDisplay; }
    bool hiddenBySuspension() const { return m_hiddenBySuspension; }

    void addPhaseObserver(std::function<void(Phase)> observer) { m_phaseObservers.push_back(std::move(observer)); }
    void addOpeningObserver(std::function<void(bool animated)> observer) { m_openingObservers.push_back(std::move(observer)); }
    void addOrderOutObserver(std::function<void()> observer) { m_orderOutObservers.push_back(std::move(observer)); }
    void addRenderObserver(std::function<void(const PanelRenderState&)> observer) { m_renderObservers.push_back(std::move(observer)); }
    void addPlacementObserver(std::function<void()> observer) { m_placementObservers.push_back(std::move(observer)); }

    SidePanel* panel() const { return m_panel.get(); }
    PanelPresentation* presentation() const { return m_presentation; }
    QQuickItem* contentItem() const { return m_content->item(); }
    QSizeF size() const { return m_size; }
    PanelSide side() const { return m_side; }
    bool isVisible() const;
    // The window's frame in y-up global points.
    QRectF windowFrame() const;
    // Whether a completion is waiting for the morph to reach its end.
    bool hasPendingCompletion() const { return m_pending.has_value(); }

    // The frame rules (y-up), public for the tests.
    static QRectF displayFrame(PanelSide side, const PanelDisplay& display, QSizeF size);
    static QRectF mainDisplayFrame(PanelSide side, const PanelDisplay& mainScreen, QSizeF size);

private:
    struct PendingCompletion {
        int id = 0;
        std::function<bool(const PanelRenderState&)> isDone;
        bool confirmOnNextFrame = false;
        std::function<void()> completion;
    };

    std::optional<QRectF> targetFrame();
    void setWindowFrame(const QRectF& frame);
    void orderFront();
    void setPendingCompletion(std::function<bool(const PanelRenderState&)> isDone, bool confirm,
                              std::function<void()> completion);
    void handleRender(const PanelRenderState& state);
    void check(int id, const PanelRenderState& state);
    void confirm(int id);
    // Shapes the window to the silhouette as drawn; a render report also says where it is drawn.
    void updateShapes(const PanelRenderState* state);
    // Bounds the window by its silhouette while no compositing manager blends it, and gives it
    // back its rectangle when one does.
    void followCompositor();
    void notifyPhase(Phase phase);
    void showEmptySurface();

    PanelSide m_side;
    QSizeF m_size;
    QPointer<PanelPresentation> m_presentation;
    std::unique_ptr<SidePanel> m_panel;
    QPointer<QQmlEngine> m_engine;
    PanelContentHost* m_content = nullptr; // owned by the window
    std::optional<PanelContent> m_contentForFirstShow;
    QString m_contentError;
    std::vector<std::function<void(Phase)>> m_phaseObservers;
    std::vector<std::function<void(bool)>> m_openingObservers;
    std::vector<std::function<void()>> m_orderOutObservers;
    std::vector<std::function<void(const PanelRenderState&)>> m_renderObservers;
    std::vector<std::function<void()>> m_placementObservers;
    std::optional<PendingCompletion> m_pending;
    int m_nextCompletionId = 0;
    std::optional<DisplayPlacement> m_displayPlacement;
    std::optional<PanelDisplay> m_placedDisplay;
    // The drawn surface in the window's coordinates, as last reported.
    std::optional<QRectF> m_drawnArea;
    bool m_hiddenBySuspension = false;
    bool m_shaped = false;
    bool m_shownOnce = false;
    std::shared_ptr<WindowShaping> m_shaping;
    Subscription m_compositorSubscription;
};

QString toText(SidePanelController::Phase phase);

} // namespace brenlux
