#pragma once

#include "ai_usage/ClaudeUsage.h"
#include "ai_usage/CLIUsage.h"
#include "ai_usage/CodexUsage.h"
#include "ai_usage/CursorUsage.h"
#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "preferences/SettingsEnums.h"
#include "services/RightPanelRecords.h"
#include "io/calendar/CalendarAuthorization.h"

#include <QDateTime>
#include <QVariant>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brenlux {

// The preference key of the ring window chosen per AI tool.
inline constexpr auto kRingWindowsKey = "aiRingWindows";

// The stored ring windows: a map of service raw value to window raw value. A value of another
// type is an empty map; entries with unknown raw values are skipped one by one.
std::map<AIService, AIRingWindow> ringWindowsFromStored(const QVariant& stored);
QVariantMap storedRingWindows(const std::map<AIService, AIRingWindow>& windows);

// The latest reading of every AI tool; a command-line tool without a controller is not connected.
struct AIUsageReadings {
    ClaudeUsageReading claude;
    CodexUsageReading codex;
    CursorUsageReading cursor;
    std::map<AIService, CLIUsageReading> cli;

    CLIUsageReading cliReading(AIService service) const;
};

// One ring per tool that has one, in the user's ring order; none when there is no ring.
std::optional<std::vector<UsageRing>> usageRings(const AIUsageReadings& readings,
                                                 const std::map<AIService, AIRingWindow>& windows,
                                                 const std::vector<AIService>& ringOrder, const QDateTime& now);

// The set-up cards: AI usage while no tool is connected, the calendar while access is not allowed.
std::map<SettingsWidget, RightPanelSetup> setupCards(const AIUsageReadings& readings, CalendarAuthorization calendar);

// Re-reads the AI tools on their own timers (each its own phase) and all at once on request.
class AIUsageRefresher {
public:
    struct Tool {
        std::chrono::milliseconds interval;
        std::function<void()> refresh;
    };

    // The intervals the app uses: Claude 30 s, Codex 60 s, Cursor 300 s, the command-line tools 300 s.
    static constexpr std::chrono::seconds kClaude {30};
    static constexpr std::chrono::seconds kCodex {60};
    static constexpr std::chrono::seconds kCursor {300};
    static constexpr std::chrono::seconds kCommandLine {300};

    void startRefreshing(Scheduler& scheduler, std::vector<Tool> tools);
    // Every tool at once (the app became active again); the timers keep their phase.
    void refreshAll() const;

private:
    std::vector<Tool> m_tools;
    std::vector<Subscription> m_timers;
};

} // namespace brenlux
