#pragma once

#include "panels/PanelSide.h"
#include "panels/SidePanelPresenting.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace brenlux {

// The narrow view of the coordinator held by the window coordinator.
class PanelDismissing {
public:
    virtual ~PanelDismissing() = default;
    virtual void closeSidePanels() = 0;
    virtual void dismissOnboarding(std::optional<PanelSide> openAfterwards = std::nullopt) = 0;
};

// The one authority over opening and closing the left, right and onboarding panels. Every
// accepted open hands out an opening ticket so that work started by that open can tell
// later whether it is still current; completions of superseded transitions are dropped by
// the slot's generation.
class PanelCoordinator final : public QObject, public PanelDismissing {
    Q_OBJECT

public:
    enum class Phase { hidden, showing, shown, hiding };

    struct OpeningTicket {
        PanelSide side = PanelSide::left;
        std::int64_t id = 0;
        bool operator==(const OpeningTicket&) const = default;
    };

    // The presenters must outlive the coordinator. `onboarding` may be null (no onboarding slot).
    PanelCoordinator(SidePanelPresenting* left, SidePanelPresenting* right, SidePanelPresenting* onboarding,
                     std::function<bool()> shouldReduceMotion, QObject* parent = nullptr);

    std::optional<OpeningTicket> open(PanelSide side);
    void close(PanelSide side);
    void closeSidePanels() override;
    void showOnboarding();
    void dismissOnboarding(std::optional<PanelSide> openAfterwards = std::nullopt) override;
    void suspendPanel(PanelSide side);
    void suspendOnboarding();

    // The toggle rule shared by the hot keys and the status menu: opens when onboarding is on
    // screen or the side is hidden or hiding, closes otherwise.
    std::optional<OpeningTicket> toggle(PanelSide side);

    Phase phase(PanelSide side) const;
    Phase onboardingPhase() const;
    bool hasOnboarding() const { return m_slots[kOnboarding].presenter != nullptr; }
    bool isCurrent(const OpeningTicket& ticket) const;
    std::optional<std::int64_t> showRequestCount(PanelSide side) const;

    // Told whether the onboarding slot is now out of `hidden`.
    void setOnboardingPresenceChanged(std::function<void(bool)> callback) { m_onboardingPresenceChanged = std::move(callback); }

private:
    enum SlotIndex { kLeft = 0, kRight = 1, kOnboarding = 2 };
    struct Panel {
        SidePanelPresenting* presenter = nullptr;
        Phase phase = Phase::hidden;
        std::int64_t generation = 0;
    };

    static SlotIndex slotOf(PanelSide side) { return side == PanelSide::left ? kLeft : kRight; }
    static bool isVisible(Phase phase) { return phase == Phase::showing || phase == Phase::shown; }
    bool exists(SlotIndex slot) const { return m_slots[slot].presenter != nullptr; }
    bool onboardingOut() const { return exists(kOnboarding) && m_slots[kOnboarding].phase != Phase::hidden; }

    OpeningTicket issueTicket(PanelSide side);
    void cancelTickets(std::optional<PanelSide> keep = std::nullopt);
    void transition(Phase phase, SlotIndex slot);
    void completeTransition(SlotIndex slot, std::int64_t generation, Phase reached);
    void setPhase(SlotIndex slot, Phase phase);
    void openQueuedSide();
    void suspendSlot(SlotIndex slot);

    std::array<Panel, 3> m_slots;
    std::function<void(bool)> m_onboardingPresenceChanged;
    std::function<bool()> m_shouldReduceMotion;
    std::optional<PanelSide> m_panelAfterOnboarding;
    std::map<PanelSide, std::int64_t> m_openingTickets;
    std::int64_t m_nextTicketId = 0;
    std::map<PanelSide, std::int64_t> m_showRequests;
};

QString toText(PanelCoordinator::Phase phase);

} // namespace brenlux
