#include "panels/PanelShortcutController.h"

#include <QCoreApplication>

namespace brenlux {

namespace SystemShortcuts {

bool clashes(const std::vector<Entry>& entries, std::uint32_t keyCode, std::uint32_t carbonModifiers)
{
    for (const Entry& entry : entries) {
        if (entry.enabled && entry.keyCode == static_cast<std::int64_t>(keyCode)
            && (entry.modifiers & 0x1B00) == static_cast<std::int64_t>(carbonModifiers)) {
            return true;
        }
    }
    return false;
}

Reading read()
{
    return {};
}

} // namespace SystemShortcuts

std::optional<QString> PanelShortcutController::Status::message(const Status& status, const QString& keys)
{
    switch (status.kind) {
    case Kind::systemListUnreadable:
        return tr("Not active: the system's shortcuts couldn't be read (%1).").arg(status.code);
    case Kind::failed:
        // The cause in words, without the X error number; the page that shows it is where another
        // shortcut is recorded.
        if (status.code == PanelHotKeyRegistering::Code::takenElsewhere) {
            if (!keys.isEmpty()) {
                return tr("Not active: %1 is already taken by the window manager or another app.").arg(keys);
            }
            return tr("Not active: the window manager or another app already uses this shortcut.");
        }
        if (status.code == PanelHotKeyRegistering::Code::takenByApp) {
            return tr("Not active: Brenlux already uses %1 for another shortcut.")
                .arg(keys.isEmpty() ? tr("this combination") : keys);
        }
        if (status.code == PanelHotKeyRegistering::Code::notOnKeyboard) {
            return tr("Not active: %1 isn't on the current keyboard layout.")
                .arg(keys.isEmpty() ? tr("this combination") : keys);
        }
        return tr("Not active: the X server refused it (%1).").arg(status.code);
    case Kind::off:
        return std::nullopt;
    case Kind::registered:
        return tr("Active. Another app using the same shortcut can't be detected.");
    case Kind::reservedBySystem:
        return tr("Not active: the desktop uses this shortcut.");
    }
    return std::nullopt;
}

PanelShortcutController::PanelShortcutController(PanelHotKeyRegistering& registrar,
                                                 std::function<SystemShortcuts::Reading()> systemShortcuts,
                                                 QObject* parent)
    : QObject(parent)
    , m_registrar(registrar)
    , m_systemShortcuts(std::move(systemShortcuts))
{
    QPointer<PanelShortcutController> weak(this);
    m_registrar.onPress = [weak](std::uint32_t id) {
        if (weak) {
            weak->handlePress(id);
        }
    };
    m_registrar.onLost = [weak](std::uint32_t id, std::int32_t code) {
        if (weak) {
            weak->handleLost(id, code);
        }
    };
}

PanelShortcutController::Status PanelShortcutController::status(PanelSide side) const
{
    const auto it = m_statuses.find(side);
    return it == m_statuses.end() ? Status::off() : it->second;
}

std::optional<PanelShortcutController::Status> PanelShortcutController::searchShortcutStatus() const
{
    const auto it = m_extraStatuses.find(HotKeyId::openSearch);
    return it == m_extraStatuses.end() ? std::nullopt : std::optional<Status>(it->second);
}

std::optional<QString> PanelShortcutController::message(PanelSide side) const
{
    const auto combo = m_combos.find(side);
    return Status::message(status(side), combo == m_combos.end() ? QString() : combo->second.keys);
}

PanelShortcutController::Status PanelShortcutController::statusFor(const PanelShortcutCombo& combo,
                                                                   const SystemShortcuts::Reading& reading)
{
    if (reading.status != 0) {
        return Status::systemListUnreadable(reading.status);
    }
    if (SystemShortcuts::clashes(reading.entries, combo.keyCode, combo.carbonModifiers)) {
        return Status::reservedBySystem();
    }
    const std::int32_t code = m_registrar.registerHotKey(combo.keyCode, combo.carbonModifiers, combo.id);
    return code == 0 ? Status::registered() : Status::failed(code);
}

void PanelShortcutController::publishStatuses(std::map<PanelSide, Status> statuses)
{
    m_statuses = std::move(statuses);
    Q_EMIT statusesChanged();
}

void PanelShortcutController::publishExtraStatuses(std::map<std::uint32_t, Status> statuses)
{
    m_extraStatuses = std::move(statuses);
    Q_EMIT extraStatusesChanged();
}

void PanelShortcutController::registerAll()
{
    std::map<PanelSide, Status> next {{PanelSide::left, Status::off()}, {PanelSide::right, Status::off()}};
    if (!m_isSuspended && !m_combos.empty()) {
        const SystemShortcuts::Reading reading = m_systemShortcuts ? m_systemShortcuts() : SystemShortcuts::Reading {};
        for (PanelSide side : kPanelSides) {
            if (const auto it = m_combos.find(side); it != m_combos.end()) {
                next[side] = statusFor(it->second, reading);
            }
        }
    }
    publishStatuses(std::move(next));
    std::vector<std::uint32_t> ids;
    for (const auto& [id, combo] : m_extraCombos) {
        ids.push_back(id);
    }
    for (std::uint32_t id : ids) {
        registerExtra(id);
    }
}

void PanelShortcutController::registerExtra(std::uint32_t id)
{
    const auto it = m_extraCombos.find(id);
    if (m_isSuspended || it == m_extraCombos.end()) {
        if (m_extraStatuses.count(id) > 0) {
            auto next = m_extraStatuses;
            next.erase(id);
            publishExtraStatuses(std::move(next));
        }
        return;
    }
    const SystemShortcuts::Reading reading = m_systemShortcuts ? m_systemShortcuts() : SystemShortcuts::Reading {};
    auto next = m_extraStatuses;
    next[id] = statusFor(it->second, reading);
    publishExtraStatuses(std::move(next));
}

void PanelShortcutController::unregisterAll()
{
    for (PanelSide side : kPanelSides) {
        const auto combo = m_combos.find(side);
        if (status(side).kind == Status::Kind::registered && combo != m_combos.end()) {
            m_registrar.unregisterHotKey(combo->second.id);
        }
    }
    publishStatuses({{PanelSide::left, Status::off()}, {PanelSide::right, Status::off()}});
    for (const auto& [id, combo] : m_extraCombos) {
        const auto it = m_extraStatuses.find(id);
        if (it != m_extraStatuses.end() && it->second.kind == Status::Kind::registered) {
            m_registrar.unregisterHotKey(id);
        }
    }
    publishExtraStatuses({});
}

void PanelShortcutController::setCombos(const PanelShortcutTable& combos)
{
    if (combos == m_combos && m_isEnabled == !combos.empty()) {
        return;
    }
    unregisterAll();
    m_combos = combos;
    m_isEnabled = !combos.empty();
    registerAll();
    if (onChange) {
        onChange();
    }
}

void PanelShortcutController::setExtraCombo(const std::optional<PanelShortcutCombo>& combo, std::uint32_t id)
{
    std::optional<PanelShortcutCombo> next = combo;
    if (next) {
        next->id = id;
    }
    const auto old = m_extraCombos.find(id);
    const std::optional<PanelShortcutCombo> previous =
        old == m_extraCombos.end() ? std::nullopt : std::optional<PanelShortcutCombo>(old->second);
    if (previous == next) {
        return;
    }
    if (const auto it = m_extraStatuses.find(id); it != m_extraStatuses.end()) {
        if (it->second.kind == Status::Kind::registered && previous) {
            m_registrar.unregisterHotKey(id);
        }
        auto statuses = m_extraStatuses;
        statuses.erase(id);
        publishExtraStatuses(std::move(statuses));
    }
    if (next) {
        m_extraCombos[id] = *next;
    } else {
        m_extraCombos.erase(id);
    }
    registerExtra(id);
    if (onChange) {
        onChange();
    }
}

void PanelShortcutController::suspend()
{
    if (m_isSuspended) {
        return;
    }
    unregisterAll();
    m_isSuspended = true;
    publishStatuses({{PanelSide::left, Status::off()}, {PanelSide::right, Status::off()}});
    publishExtraStatuses({});
    if (onChange) {
        onChange();
    }
}

void PanelShortcutController::resume()
{
    m_isSuspended = false;
    registerAll();
    if (onChange) {
        onChange();
    }
}

void PanelShortcutController::handlePress(std::uint32_t id)
{
    if (m_extraCombos.count(id) > 0) {
        const auto status = m_extraStatuses.find(id);
        if (!m_isSuspended && status != m_extraStatuses.end() && status->second.kind == Status::Kind::registered) {
            if (const auto action = extraActions.find(id); action != extraActions.end() && action->second) {
                action->second();
            }
        }
        return;
    }
    if (!m_isEnabled || m_isSuspended) {
        return;
    }
    for (const auto& [side, combo] : m_combos) {
        if (combo.id == id) {
            if (status(side).kind == Status::Kind::registered && onTrigger) {
                onTrigger(side);
            }
            return;
        }
    }
}

void PanelShortcutController::handleLost(std::uint32_t id, std::int32_t code)
{
    for (const auto& [side, combo] : m_combos) {
        if (combo.id == id && status(side).kind == Status::Kind::registered) {
            auto next = m_statuses;
            next[side] = Status::failed(code);
            publishStatuses(std::move(next));
            if (onChange) {
                onChange();
            }
            return;
        }
    }
    const auto it = m_extraStatuses.find(id);
    if (m_extraCombos.count(id) > 0 && it != m_extraStatuses.end() && it->second.kind == Status::Kind::registered) {
        auto next = m_extraStatuses;
        next[id] = Status::failed(code);
        publishExtraStatuses(std::move(next));
        if (onChange) {
            onChange();
        }
    }
}

void PanelShortcutController::connect(PanelCoordinator* coordinator, LeftPanelShortcutFocus focus)
{
    QPointer<PanelCoordinator> weak(coordinator);
    onTrigger = [weak, focus](PanelSide side) {
        if (!weak) {
            return;
        }
        using Phase = PanelCoordinator::Phase;
        const Phase phase = weak->phase(side);
        if (weak->onboardingPhase() != Phase::hidden || phase == Phase::hidden || phase == Phase::hiding) {
            const auto ticket = weak->open(side);
            if (ticket && side == PanelSide::left && focus.armShortcutFocus) {
                focus.armShortcutFocus(*ticket);
            }
        } else {
            weak->close(side);
        }
    };
    extraActions[HotKeyId::openSearch] = [weak, focus] {
        if (!weak) {
            return;
        }
        using Phase = PanelCoordinator::Phase;
        const Phase before = weak->phase(PanelSide::left);
        const auto ticket = weak->open(PanelSide::left);
        if (ticket) {
            if (focus.armShortcutFocus) {
                focus.armShortcutFocus(*ticket);
            }
        } else if ((before == Phase::showing || before == Phase::shown) && focus.focusSearchNow) {
            focus.focusSearchNow();
        }
    };
}

} // namespace brenlux
