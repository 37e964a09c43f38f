#include "app/ScreenEdgesWiring.h"

#include "app/PanelGuards.h"
#include "core/Clock.h"
#include "core/Observe.h"
#include "core/Scheduler.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelGeometry.h"
#include "panels/ScreenEdgeAutoCloser.h"
#include "panels/ScreenEdgeController.h"
#include "panels/ScreenEdgeStripWindows.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11PointerMonitors.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsServices.h"

#include <QCursor>
#include <QPointer>

#include <limits>

namespace brenlux {

ScreenEdgesWiring::ScreenEdgesWiring(const Panels& panels, std::function<std::optional<QString>()> frontmostApp,
                                     std::function<bool()> reduceMotion)
{
    auto uptime = [] { return SystemClock::shared().uptimeNanoseconds(); };
    m_pointerMonitors
        = std::make_shared<X11PointerMonitors>([](const QPointF& p) { return screen_space::fromQt(p); }, uptime);
    std::weak_ptr<X11PointerMonitors> monitors = m_pointerMonitors;
    auto sample = [monitors] {
        const auto live = monitors.lock();
        return live ? live->currentSample() : ScreenEdgeSample {};
    };
    m_strips = std::make_unique<ScreenEdgeStripWindows>([](const QRectF& r) { return screen_space::toQt(r); });

    m_menuTracker = std::make_unique<NativeMenuTracker>();
    m_keyboardActivity = std::make_unique<KeyboardActivityTracker>();
    auto seconds = [] { return static_cast<double>(SystemClock::shared().uptimeNanoseconds()) / 1e9; };
    m_keyboardActivity->clock = seconds;
    m_guards
        = std::make_unique<PanelGuards>(&panels.left, &panels.right, m_menuTracker.get(), m_keyboardActivity.get());
    m_guards->setLeftPanelModel(panels.leftModel);
    m_guards->setRightPanelModel(panels.rightModel);
    m_guards->buttonsHeld = [sample] { return sample().buttonsHeld; };
    m_guards->uptimeSeconds = seconds;

    QPointer<PanelCoordinator> coordinator(&panels.coordinator);
    auto phase = [coordinator](PanelSide side) {
        return coordinator ? coordinator->phase(side) : PanelCoordinator::Phase::hidden;
    };
    PanelGuards* guards = m_guards.get();
    m_autoCloser = std::make_unique<ScreenEdgeAutoCloser>(QtScheduler::shared());
    m_autoCloser->isCurrent = [coordinator](const PanelCoordinator::OpeningTicket& ticket) {
        return coordinator && coordinator->isCurrent(ticket);
    };
    m_autoCloser->showRequests = [coordinator](PanelSide side) {
        const auto count = coordinator ? coordinator->showRequestCount(side) : std::nullopt;
        return count.value_or(std::numeric_limits<std::int64_t>::max());
    };
    m_autoCloser->hide = [coordinator](PanelSide side) {
        if (coordinator) {
            coordinator->close(side);
        }
    };
    m_autoCloser->phase = phase;
    m_autoCloser->pointer = [] { return screen_space::fromQt(QPointF(QCursor::pos())); };
    m_autoCloser->inside
        = [guards](PanelSide side, const QPointF& point) { return guards->pointerInside(side, point); };
    m_autoCloser->protection = [guards](PanelSide side) { return guards->protection(side); };

    m_controller = ScreenEdgeController::makeDefault(m_pointerMonitors, sample, QtScheduler::shared());
    m_controller->open = [coordinator](PanelSide side) { return coordinator ? coordinator->open(side) : std::nullopt; };
    m_controller->panelPhase = phase;
    m_controller->onboardingPresent
        = [coordinator] { return coordinator && coordinator->onboardingPhase() != PanelCoordinator::Phase::hidden; };
    m_controller->frontmostApp = std::move(frontmostApp);
    // There is no dock whose side could hide an edge.
    m_controller->dockPreference = [] { return std::optional<QString>(); };
    m_controller->reduceMotion = std::move(reduceMotion);
    m_controller->strips = m_strips.get();
    m_controller->panelSpan
        = [guards](PanelSide side, const QRectF& visibleFrame) { return guards->panelSpan(side, visibleFrame); };
    m_controller->autoCloser = m_autoCloser.get();
    QPointer<ScreenEdgeController> edges(m_controller.get());
    panels.coordinator.setOnboardingPresenceChanged([edges](bool) {
        if (edges) {
            edges->refresh(false);
        }
    });
}

ScreenEdgesWiring::~ScreenEdgesWiring() = default;

void ScreenEdgesWiring::followPreferences(AppPreferences& preferences,
                                          std::function<void(DisplayChoice)> applyDisplayChoice)
{
    QPointer<ScreenEdgeController> edges(m_controller.get());
    m_preferences = observe(&preferences, &AppPreferences::screenEdges, &AppPreferences::screenEdgesChanged,
                            [edges, apply = std::move(applyDisplayChoice)](const ScreenEdgePreferences& value) {
                                if (edges) {
                                    applyScreenEdgePreferences(value, edges.data(), apply);
                                }
                            });
}

} // namespace brenlux
