#pragma once

#include "panels/PanelCoordinator.h"
#include "panels/PanelHotKeyRegistering.h"
#include "panels/PanelShortcutCombo.h"
#include "panels/PanelShortcutControlling.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brenlux {

// The desktop's own shortcuts, when it publishes a list of them.
namespace SystemShortcuts {

struct Entry {
    std::int64_t keyCode = -1;
    std::int64_t modifiers = -1; // modifier mask in the stored format
    bool enabled = false;
    bool operator==(const Entry&) const = default;
};

struct Reading {
    std::int32_t status = 0;
    std::vector<Entry> entries;
};

// Whether an enabled entry uses the same keys.
bool clashes(const std::vector<Entry>& entries, std::uint32_t keyCode, std::uint32_t carbonModifiers);

// The live reading. X11 keeps no registry of desktop shortcuts: a combination that the window
// manager or another program holds is refused when it is grabbed (the failed status), so the
// list is empty.
Reading read();

} // namespace SystemShortcuts

// What a shortcut press does on the left panel's keyboard side: arm the search focus for a new
// opening, or focus the search field of a panel already on screen.
struct LeftPanelShortcutFocus {
    std::function<void(const PanelCoordinator::OpeningTicket&)> armShortcutFocus;
    std::function<void()> focusSearchNow;
};

// Owns the global hot keys of the two side panels and the extra shortcuts (open search, quick
// switch), publishes one status each and dispatches presses.
class PanelShortcutController final : public QObject, public PanelShortcutControlling {
    Q_OBJECT

public:
    struct Status {
        enum class Kind { systemListUnreadable, failed, off, registered, reservedBySystem };
        Kind kind = Kind::off;
        std::int32_t code = 0;
        bool operator==(const Status&) const = default;

        static Status off() { return {}; }
        static Status registered() { return {Kind::registered, 0}; }
        static Status reservedBySystem() { return {Kind::reservedBySystem, 0}; }
        static Status failed(std::int32_t code) { return {Kind::failed, code}; }
        static Status systemListUnreadable(std::int32_t code) { return {Kind::systemListUnreadable, code}; }

        // The text shown for the status; `keys` is the combination's display text.
        static std::optional<QString> message(const Status& status, const QString& keys = {});
    };

    PanelShortcutController(PanelHotKeyRegistering& registrar, std::function<SystemShortcuts::Reading()> systemShortcuts,
                            QObject* parent = nullptr);

    // PanelShortcutControlling
    void setCombos(const PanelShortcutTable& combos) override;
    void setExtraCombo(const std::optional<PanelShortcutCombo>& combo, std::uint32_t id) override;
    void suspend() override;
    bool isSuspended() const override { return m_isSuspended; }
    void resume() override;

    void registerAll();
    void unregisterAll();
    void registerExtra(std::uint32_t id);
    void handlePress(std::uint32_t id);
    // A registered hot key stopped working: its status becomes `failed` with the code.
    void handleLost(std::uint32_t id, std::int32_t code);

    bool isEnabled() const { return m_isEnabled; }
    const std::map<PanelSide, Status>& statuses() const { return m_statuses; }
    Status status(PanelSide side) const;
    const std::map<std::uint32_t, Status>& extraStatuses() const { return m_extraStatuses; }
    std::optional<Status> searchShortcutStatus() const;
    const PanelShortcutTable& combos() const { return m_combos; }
    const std::map<std::uint32_t, PanelShortcutCombo>& extraCombos() const { return m_extraCombos; }
    // The status text of a side's shortcut (none while off).
    std::optional<QString> message(PanelSide side) const;

    // Installs the toggle of each side, the open-search action and the keyboard focus hand-over.
    void connect(PanelCoordinator* coordinator, LeftPanelShortcutFocus focus);

    std::function<void(PanelSide)> onTrigger = [](PanelSide) {};
    std::map<std::uint32_t, std::function<void()>> extraActions;
    std::function<void()> onChange = [] {};

Q_SIGNALS:
    void statusesChanged();
    void extraStatusesChanged();

private:
    Status statusFor(const PanelShortcutCombo& combo, const SystemShortcuts::Reading& reading);
    void publishStatuses(std::map<PanelSide, Status> statuses);
    void publishExtraStatuses(std::map<std::uint32_t, Status> statuses);

    PanelHotKeyRegistering& m_registrar;
    std::function<SystemShortcuts::Reading()> m_systemShortcuts;
    bool m_isEnabled = false;
    std::map<PanelSide, Status> m_statuses {{PanelSide::left, Status::off()}, {PanelSide::right, Status::off()}};
    PanelShortcutTable m_combos;
    bool m_isSuspended = false;
    std::map<std::uint32_t, PanelShortcutCombo> m_extraCombos;
    std::map<std::uint32_t, Status> m_extraStatuses;
};

} // namespace brenlux
