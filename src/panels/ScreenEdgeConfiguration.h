#pragma once

#include "panels/PanelSide.h"

#include <QString>

#include <cstdint>
#include <set>

namespace brenlux {

// Everything the screen-edge controller needs from the user's choices.
struct ScreenEdgeConfiguration {
    std::set<PanelSide> sides {PanelSide::left, PanelSide::right};
    std::uint64_t dwellNs = 250'000'000ULL;
    bool closesWhenPointerLeaves = true;
    double closeDelay = 0.5; // seconds
    std::set<QString> patientApps {QStringLiteral("company.thebrowser.Browser")};
    std::uint64_t patientDwellNs = 1'000'000'000ULL;

    bool operator==(const ScreenEdgeConfiguration&) const = default;
};

// The screen-edge controller as the preferences drive it.
class ScreenEdgeControlling {
public:
    virtual ~ScreenEdgeControlling() = default;
    // Stores a new configuration; an equal one does nothing.
    virtual void configure(const ScreenEdgeConfiguration& configuration) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    // Empties the event log kept since the controller was last enabled.
    virtual void clearLog() = 0;
    virtual void refresh(bool force) = 0;
};

} // namespace brenlux
