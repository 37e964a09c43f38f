#include "panels/PanelCoordinator.h"

#include <QPointer>

namespace brenlux {

PanelCoordinator::PanelCoordinator(SidePanelPresenting* left, SidePanelPresenting* right,
                                   SidePanelPresenting* onboarding, std::function<bool()> shouldReduceMotion,
                                   QObject* parent)
    : QObject(parent)
    , m_shouldReduceMotion(std::move(shouldReduceMotion))
{
    m_slots[kLeft].presenter = left;
    m_slots[kRight].presenter = right;
    m_slots[kOnboarding].presenter = onboarding;
}

PanelCoordinator::OpeningTicket PanelCoordinator::issueTicket(PanelSide side)
{
    ++m_nextTicketId;
    m_openingTickets[side] = m_nextTicketId;
    return {side, m_nextTicketId};
}

void PanelCoordinator::cancelTickets(std::optional<PanelSide> keep)
{
    for (PanelSide side : kPanelSides) {
        if (side != keep) {
            m_openingTickets.erase(side);
        }
    }
}

std::optional<PanelCoordinator::OpeningTicket> PanelCoordinator::open(PanelSide side)
{
    ++m_showRequests[side];
    const SlotIndex slot = slotOf(side);
    if (!onboardingOut()) {
        if (isVisible(m_slots[slot].phase)) {
            return std::nullopt;
        }
        const OpeningTicket ticket = issueTicket(side);
        transition(Phase::showing, slot);
        return ticket;
    }
    const OpeningTicket ticket = issueTicket(side);
    m_openingTickets.erase(opposite(side));
    m_panelAfterOnboarding = side;
    if (isVisible(m_slots[kOnboarding].phase)) {
        transition(Phase::hiding, kOnboarding);
    }
    return ticket;
}

void PanelCoordinator::close(PanelSide side)
{
    m_openingTickets.erase(side);
    const SlotIndex slot = slotOf(side);
    if (isVisible(m_slots[slot].phase)) {
        transition(Phase::hiding, slot);
    }
}

void PanelCoordinator::closeSidePanels()
{
    for (PanelSide side : kPanelSides) {
        close(side);
    }
}

std::optional<PanelCoordinator::OpeningTicket> PanelCoordinator::toggle(PanelSide side)
{
    const Phase current = phase(side);
    if (onboardingOut() || current == Phase::hidden || current == Phase::hiding) {
        return open(side);
    }
    close(side);
    return std::nullopt;
}

void PanelCoordinator::showOnboarding()
{
    if (!exists(kOnboarding)) {
        return;
    }
    m_panelAfterOnboarding.reset();
    closeSidePanels();
    if (!isVisible(m_slots[kOnboarding].phase)) {
        transition(Phase::showing, kOnboarding);
    }
}

void PanelCoordinator::dismissOnboarding(std::optional<PanelSide> openAfterwards)
{
    if (!exists(kOnboarding)) {
        return;
    }
    if (openAfterwards) {
        issueTicket(*openAfterwards);
    }
    cancelTickets(openAfterwards);
    m_panelAfterOnboarding = openAfterwards;
    switch (m_slots[kOnboarding].phase) {
    case Phase::showing:
    case Phase::shown:
        transition(Phase::hiding, kOnboarding);
        break;
    case Phase::hiding:
        break;
    case Phase::hidden:
        openQueuedSide();
        break;
    }
}

void PanelCoordinator::suspendPanel(PanelSide side)
{
    m_openingTickets.erase(side);
    suspendSlot(slotOf(side));
}

void PanelCoordinator::suspendOnboarding()
{
    if (m_panelAfterOnboarding) {
        m_openingTickets.erase(*m_panelAfterOnboarding);
    }
    m_panelAfterOnboarding.reset();
    suspendSlot(kOnboarding);
}

PanelCoordinator::Phase PanelCoordinator::phase(PanelSide side) const
{
    return m_slots[slotOf(side)].phase;
}

PanelCoordinator::Phase PanelCoordinator::onboardingPhase() const
{
    return exists(kOnboarding) ? m_slots[kOnboarding].phase : Phase::hidden;
}

bool PanelCoordinator::isCurrent(const OpeningTicket& ticket) const
{
    const auto it = m_openingTickets.find(ticket.side);
    return it != m_openingTickets.end() && it->second == ticket.id;
}

std::optional<std::int64_t> PanelCoordinator::showRequestCount(PanelSide side) const
{
    const auto it = m_showRequests.find(side);
    if (it == m_showRequests.end()) {
        return std::nullopt;
    }
    return it->second;
}

void PanelCoordinator::setPhase(SlotIndex slot, Phase phase)
{
    const bool wasOut = onboardingOut();
    m_slots[slot].phase = phase;
    const bool isOut = onboardingOut();
    if (wasOut != isOut && m_onboardingPresenceChanged) {
        m_onboardingPresenceChanged(isOut);
    }
}

void PanelCoordinator::openQueuedSide()
{
    const std::optional<PanelSide> side = std::exchange(m_panelAfterOnboarding, std::nullopt);
    if (side && !isVisible(m_slots[slotOf(*side)].phase)) {
        transition(Phase::showing, slotOf(*side));
    }
}

void PanelCoordinator::transition(Phase phase, SlotIndex slot)
{
    if (!exists(slot)) {
        return;
    }
    Panel& panel = m_slots[slot];
    const std::int64_t generation = ++panel.generation;
    setPhase(slot, phase);
    SidePanelPresenting* presenter = panel.presenter;

    if (m_shouldReduceMotion && m_shouldReduceMotion()) {
        if (phase == Phase::showing) {
            presenter->showImmediately();
            setPhase(slot, Phase::shown);
        } else {
            presenter->hideImmediately();
            setPhase(slot, Phase::hidden);
            if (slot == kOnboarding) {
                openQueuedSide();
            }
        }
        return;
    }

    QPointer<PanelCoordinator> guard(this);
    if (phase == Phase::showing) {
        presenter->open([guard, slot, generation] {
            if (guard) {
                guard->completeTransition(slot, generation, Phase::shown);
            }
        });
    } else {
        presenter->close([guard, slot, generation] {
            if (guard) {
                guard->completeTransition(slot, generation, Phase::hidden);
            }
        });
    }
}

void PanelCoordinator::completeTransition(SlotIndex slot, std::int64_t generation, Phase reached)
{
    if (!exists(slot) || m_slots[slot].generation != generation) {
        return;
    }
    if (reached == Phase::hidden) {
        m_slots[slot].presenter->hideImmediately();
    }
    setPhase(slot, reached);
    if (slot == kOnboarding && reached == Phase::hidden) {
        openQueuedSide();
    }
}

void PanelCoordinator::suspendSlot(SlotIndex slot)
{
    if (!exists(slot) || m_slots[slot].phase == Phase::hidden) {
        return;
    }
    ++m_slots[slot].generation;
    setPhase(slot, Phase::hidden);
    m_slots[slot].presenter->suspend();
}

QString toText(PanelCoordinator::Phase phase)
{
    switch (phase) {
    case PanelCoordinator::Phase::hidden:
        return QStringLiteral("hidden");
    case PanelCoordinator::Phase::showing:
        return QStringLiteral("showing");
    case PanelCoordinator::Phase::shown:
        return QStringLiteral("shown");
    case PanelCoordinator::Phase::hiding:
        return QStringLiteral("hiding");
    }
    return {};
}

} // namespace brenlux
