#include "right_panel/details/DetailsCardContent.h"

#include "library/LibraryText.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace brenlux {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DetailsCard", text);
}

std::optional<QString> resetText(const QString& text, bool shown)
{
    return shown && !text.isEmpty() ? std::optional(text) : std::nullopt;
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty()) {
        text[0] = text[0].toLower();
    }
    return text;
}

} // namespace

std::optional<AIUsageCardContent> AIUsageCardContent::make(const UsageRing& ring, const AIUsageDetailVisibility& visibility)
{
    if (!ring.details) {
        return std::nullopt;
    }
    const AIUsageDetails& details = *ring.details;
    AIUsageCardContent content {details.serviceName, ring.logo, {}, std::nullopt};
    if (details.statusOnly) {
        content.lastUsed = details.lastUsed;
        return content;
    }
    if (visibility.session) {
        std::optional<double> used;
        if (details.sessionUsed) {
            used = *details.sessionUsed;
        } else if (!ring.isUnknown) {
            used = ring.fraction;
        }
        content.sections.push_back({details.sessionTitle, used, resetText(details.sessionResets, visibility.resetTime),
                                    visibility.remaining, details.sessionNote});
    }
    if (visibility.weekly) {
        content.sections.push_back({details.weeklyTitle, details.weeklyUsed,
                                    resetText(details.weeklyResets, visibility.resetTime), visibility.remaining,
                                    details.weeklyNote});
    }
    if (visibility.lastActivity) {
        content.lastUsed = details.lastUsed;
    }
    if (content.sections.empty() && !content.lastUsed) {
        return std::nullopt;
    }
    return content;
}

double AIUsageCardContent::cardHeight() const
{
    const auto sectionCount = static_cast<double>(sections.size());
    const double items = sectionCount + (lastUsed ? 1 : 0);
    return 50 + 44 * sectionCount + (lastUsed ? 13 : 0) + (items > 0 ? 16 * (items - 1) : 0);
}

QString AIUsageCardContent::accessibilityText() const
{
    QStringList parts {tr("%1 usage").arg(serviceName)};
    for (const Section& section : sections) {
        QString text = section.title + QStringLiteral(": ");
        if (section.used) {
            text += tr("%1 used").arg(usagePercentText(*section.used));
            if (section.showsRemaining) {
                text += QStringLiteral(", ") + tr("%1 remaining").arg(usagePercentText(1 - *section.used));
            }
            if (section.resets) {
                text += QStringLiteral(", ") + lowerFirst(*section.resets);
            }
        } else {
            text += section.note.value_or(tr("Not reported"));
        }
        parts.append(text);
    }
    if (lastUsed) {
        parts.append(*lastUsed);
    }
    return parts.join(QStringLiteral(". "));
}

ActivityDayCardContent ActivityDayCardContent::make(const RightPanelActivityDay& day, bool includesStatus)
{
    const LibraryActivityDayDetail& detail = day.detail;
    ActivityDayCardContent content;
    content.title = detail.title;
    if (includesStatus && !detail.status.isEmpty()) {
        content.status = detail.status;
    }
    content.active = tr("%1 active").arg(hoursMinutesText(detail.activeMinutes));
    for (const auto& item : detail.items) {
        const auto icon = day.icons.find(item.name);
        content.rows.push_back({item.name, activityValueText(item),
                                icon == day.icons.end() ? std::nullopt : std::optional(icon->second)});
    }
    return content;
}

double ActivityDayCardContent::rowHeight(const Row& row)
{
    return row.icon ? std::max(13.0, std::ceil(row.icon->size.height())) : 13.0;
}

double ActivityDayCardContent::cardHeight() const
{
    double height = 65;
    for (const Row& row : rows) {
        height += 12 + rowHeight(row);
    }
    return height;
}

QString ActivityDayCardContent::accessibilityText() const
{
    QStringList parts {title};
    if (status) {
        parts.append(*status);
    }
    parts.append(active);
    for (const Row& row : rows) {
        parts.append(row.name + QStringLiteral(", ") + row.value);
    }
    return parts.join(QStringLiteral(". "));
}

AIUsageDisplaySettings AIUsageDisplaySettings::from(const AIUsageSettings& settings)
{
    AIUsageDisplaySettings result;
    result.visibility.session = settings.showSessionUsage;
    result.visibility.weekly = settings.showWeeklyUsage;
    result.visibility.resetTime = settings.showResetTime && settings.showResetTimeOnHover;
    result.visibility.remaining = settings.showRemainingUsage;
    result.visibility.lastActivity = settings.showLastActivity;
    result.rings = AIUsageRingDisplay {settings.percentageMode, settings.showPercentageBelowRing};
    return result;
}

ActivityPanelSettings ActivityPanelSettings::from(const ActivitySettings& settings)
{
    return ActivityPanelSettings {settings.showDetailsOnHover,
                                  ActivityHeatmapDisplay {settings.showWeekdayLabels, settings.showMonthLabels,
                                                          settings.showProductivityStatus}};
}

} // namespace brenlux
