#include "services/RightPanelRecords.h"

#include <QCoreApplication>

#include <cmath>

namespace brenlux {

QString ringValueText(const UsageRing& ring, bool remaining)
{
    if (ring.isUnknown) {
        return QCoreApplication::translate("RightPanel", "usage not known");
    }
    double value = std::isnan(ring.fraction) ? 0.0 : std::clamp(ring.fraction, 0.0, 1.0);
    if (remaining) {
        value = 1.0 - value;
    }
    const auto percent = static_cast<long long>(std::round(value * 100.0));
    return QString::number(percent) + QStringLiteral("%") + (remaining ? QStringLiteral(" remaining") : QStringLiteral(" used"));
}

std::optional<ActivityLevel> activityLevelFromRaw(int raw)
{
    if (raw < -1 || raw > 4) {
        return std::nullopt;
    }
    return static_cast<ActivityLevel>(raw);
}

QString RightPanelSetup::title() const
{
    return kind == Kind::claude ? QCoreApplication::translate("RightPanel", "AI Usage")
                                : QCoreApplication::translate("RightPanel", "Calendar");
}

QString RightPanelSetup::message() const
{
    if (kind == Kind::claude) {
        return QCoreApplication::translate("RightPanel", "Show your Claude or Codex plan's usage.");
    }
    return refused ? QCoreApplication::translate("RightPanel", "Calendar access is off. Turn it on in Settings.")
                   : QCoreApplication::translate("RightPanel", "Show your upcoming events here.");
}

QString RightPanelSetup::actionTitle() const
{
    if (kind == Kind::claude) {
        return QCoreApplication::translate("RightPanel", "Connect an AI");
    }
    return refused ? QCoreApplication::translate("RightPanel", "Open Settings")
                   : QCoreApplication::translate("RightPanel", "Allow Access");
}

SettingsWidget RightPanelSection::id() const
{
    struct Visitor {
        SettingsWidget operator()(const AIUsage&) const { return SettingsWidget::aiUsage; }
        SettingsWidget operator()(const Activity&) const { return SettingsWidget::activity; }
        SettingsWidget operator()(const Calendar&) const { return SettingsWidget::calendar; }
        SettingsWidget operator()(const Music&) const { return SettingsWidget::music; }
        SettingsWidget operator()(const Setup& s) const
        {
            return s.setup.kind == RightPanelSetup::Kind::claude ? SettingsWidget::aiUsage : SettingsWidget::calendar;
        }
    };
    return std::visit(Visitor {}, content);
}

bool RightPanelSection::isAIUsageOrClaudeSetup() const
{
    if (std::holds_alternative<AIUsage>(content)) {
        return true;
    }
    const auto* setup = std::get_if<Setup>(&content);
    return setup != nullptr && setup->setup.kind == RightPanelSetup::Kind::claude;
}

} // namespace brenlux
