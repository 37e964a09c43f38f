#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

namespace brenlux {

// The colour of a usage ring.
enum class RingAccent { orange, yellow, cyan, violet, blue };

// The logo drawn in a ring: an image of the asset catalog and its drawn size in points.
struct RingLogo {
    QString assetName;
    QSizeF size;

    bool operator==(const RingLogo&) const = default;
};

// The data of a ring's details card.
struct AIUsageDetails {
    QString serviceName;
    QString sessionResets;
    std::optional<double> weeklyUsed; // fraction 0...1
    QString weeklyResets;
    QString lastUsed;
    QString sessionTitle;
    QString weeklyTitle;
    std::optional<QString> sessionNote;
    std::optional<QString> weeklyNote;
    bool statusOnly = false;
    // Absent (the card has no session line), present without a value, or a fraction 0...1.
    std::optional<std::optional<double>> sessionUsed;

    bool operator==(const AIUsageDetails&) const = default;
};

// One ring of the right panel's AI usage section.
struct UsageRing {
    QString id;
    RingLogo logo;
    double fraction = 0; // 0...1, the filled part
    RingAccent accent = RingAccent::orange;
    std::optional<AIUsageDetails> details;
    bool isUnknown = false; // the ring shows no usage value

    bool operator==(const UsageRing&) const = default;
};

// "42%": the fraction capped at 1, times 100, rounded half away from zero; "0%" for 0 or less.
QString usagePercentText(double fraction);

} // namespace brenlux
