#include "app/AIUsageFeed.h"

#include "ai_usage/CLIUsageController.h"

#include <QMetaType>

namespace brenlux {

std::map<AIService, AIRingWindow> ringWindowsFromStored(const QVariant& stored)
{
    std::map<AIService, AIRingWindow> windows;
    if (stored.typeId() != QMetaType::QVariantMap) {
        return windows;
    }
    const QVariantMap map = stored.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString) {
            continue;
        }
        const auto service = fromText<AIService>(it.key());
        const auto window = fromText<AIRingWindow>(it.value().toString());
        if (service && window) {
            windows[*service] = *window;
        }
    }
    return windows;
}

QVariantMap storedRingWindows(const std::map<AIService, AIRingWindow>& windows)
{
    QVariantMap map;
    for (const auto& [service, window] : windows) {
        map.insert(toText(service), toText(window));
    }
    return map;
}

CLIUsageReading AIUsageReadings::cliReading(AIService service) const
{
    const auto found = cli.find(service);
    return found == cli.end() ? CLIUsageReading::of(CLIUsageReading::Kind::notConnected) : found->second;
}

std::optional<std::vector<UsageRing>> usageRings(const AIUsageReadings& readings,
                                                 const std::map<AIService, AIRingWindow>& windows,
                                                 const std::vector<AIService>& ringOrder, const QDateTime& now)
{
    auto windowOf = [&windows](AIService service) {
        const auto found = windows.find(service);
        return found == windows.end() ? AIRingWindow::session : found->second;
    };
    std::map<AIService, UsageRing> rings;
    if (auto ring = readings.claude.usageRing(now, windowOf(AIService::claude))) {
        rings[AIService::claude] = *ring;
    }
    if (auto ring = readings.codex.usageRing(now, windowOf(AIService::codex))) {
        rings[AIService::codex] = *ring;
    }
    if (auto ring = readings.cursor.usageRing()) {
        rings[AIService::cursor] = *ring;
    }
    for (const auto& [service, reading] : readings.cli) {
        if (auto ring = usageRing(reading, service, now, windowOf(service))) {
            rings[service] = *ring;
        } else {
            rings.erase(service);
        }
    }
    std::vector<UsageRing> ordered;
    for (AIService service : ringOrder) {
        const auto found = rings.find(service);
        if (found != rings.end()) {
            ordered.push_back(found->second);
        }
    }
    if (ordered.empty()) {
        return std::nullopt;
    }
    return ordered;
}

std::map<SettingsWidget, RightPanelSetup> setupCards(const AIUsageReadings& readings, CalendarAuthorization calendar)
{
    std::map<SettingsWidget, RightPanelSetup> cards;
    bool anyCLIConnected = false;
    for (const auto& [service, reading] : readings.cli) {
        if (reading.kind != CLIUsageReading::Kind::notConnected && reading.kind != CLIUsageReading::Kind::notSignedIn) {
            anyCLIConnected = true;
        }
    }
    if (readings.claude.kind == ClaudeUsageReading::Kind::notConnected
        && readings.codex.kind == CodexUsageReading::Kind::notConnected
        && readings.cursor.kind == CursorUsageReading::Kind::notConnected && !anyCLIConnected) {
        cards[SettingsWidget::aiUsage] = RightPanelSetup::claude();
    }
    if (calendar != CalendarAuthorization::allowed) {
        cards[SettingsWidget::calendar] = RightPanelSetup::calendar(calendar != CalendarAuthorization::notDetermined);
    }
    return cards;
}

void AIUsageRefresher::startRefreshing(Scheduler& scheduler, std::vector<Tool> tools)
{
    m_timers.clear();
    m_tools = std::move(tools);
    for (const auto& tool : m_tools) {
        m_timers.push_back(scheduler.scheduleRepeating(tool.interval, tool.refresh));
    }
}

void AIUsageRefresher::refreshAll() const
{
    for (const auto& tool : m_tools) {
        tool.refresh();
    }
}

} // namespace brenlux
