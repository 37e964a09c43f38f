#include "right_panel/views/RightPanelCards.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace brenlux::RightPanelCards {

namespace {

double held(double value)
{
    if (!(value > 0)) {
        return 0; // also not a number
    }
    return std::min(value, 1.0);
}

const CalendarDay* today(const CalendarSummary& summary)
{
    const auto day = std::find_if(summary.days.begin(), summary.days.end(), [](const CalendarDay& d) { return d.isToday; });
    return day == summary.days.end() ? nullptr : &*day;
}

} // namespace

double shownFraction(const UsageRing& ring, UsagePercentageMode mode)
{
    if (ring.isUnknown) {
        return 0;
    }
    const double used = held(ring.fraction);
    return mode == UsagePercentageMode::remaining ? 1 - used : used;
}

QString percentLabel(const UsageRing& ring, UsagePercentageMode mode)
{
    if (ring.isUnknown) {
        return QStringLiteral("\u2014");
    }
    return QLocale().toString(std::round(shownFraction(ring, mode) * 100), 'f', 0) + QLocale().percent();
}

double drawnEnd(double fraction, double fill)
{
    return held(fraction) * held(fill);
}

QString accentToken(RingAccent accent)
{
    switch (accent) {
    case RingAccent::orange: return QStringLiteral("color/accent/orange");
    case RingAccent::yellow: return QStringLiteral("color/accent/yellow-3");
    case RingAccent::cyan: return QStringLiteral("color/accent/cyan-2");
    case RingAccent::violet: return QStringLiteral("color/accent/violet-2");
    case RingAccent::blue: return QStringLiteral("color/accent/blue-8");
    }
    return {};
}

double ringSpacing(int rings)
{
    const double steps = rings < 6 ? 4 : rings - 1;
    return std::max(241 / steps - 44, 0.0);
}

QString eventCountText(const CalendarSummary& summary)
{
    const CalendarDay* day = today(summary);
    const auto count = day ? day->events.size() : 0;
    return count == 1 ? QStringLiteral("1 event") : QString::number(count) + QStringLiteral(" events");
}

std::optional<std::pair<QColor, QColor>> monthGradient(std::optional<int> month)
{
    static constexpr std::pair<QRgb, QRgb> kGradients[] = {
        {0x3A6FD8, 0x1B2C5E}, {0xC94B7C, 0x4A1D3A}, {0x3FA36B, 0x173F2E}, {0x8E6BE0, 0x33245E},
        {0x2FB39A, 0x124A44}, {0xE0A030, 0x6A3A12}, {0xE8634A, 0x5E1F1A}, {0xD9466F, 0x4E1A4F},
        {0xB8903A, 0x4A3A16}, {0xD9682A, 0x4A1F10}, {0x9C4A6B, 0x2E1A33}, {0x3E8C8F, 0x142E3A},
    };
    if (!month || *month < 1 || *month > 12) {
        return std::nullopt;
    }
    const auto& [start, end] = kGradients[*month - 1];
    return std::pair {QColor::fromRgb(start), QColor::fromRgb(end)};
}

QString markerToken(EventMarker marker)
{
    switch (marker) {
    case EventMarker::blue: return QStringLiteral("color/accent/blue-3");
    case EventMarker::violet: return QStringLiteral("color/accent/violet-3");
    case EventMarker::magenta: return QStringLiteral("color/accent/magenta");
    }
    return {};
}

bool prefersDarkText(const NowPlaying& nowPlaying)
{
    if (!nowPlaying.artwork) {
        return false;
    }
    constexpr double kDarkGrey = 0.006995410187265386; // relative luminance of sRGB 20/255
    const double luminance = nowPlaying.artwork->brightness;
    const auto contrast = [](double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); };
    return contrast(luminance, 1.0) < contrast(luminance, kDarkGrey);
}

QString mediaAccessibilityLabel(const NowPlaying& nowPlaying, bool hasControls)
{
    QString label = nowPlaying.title + QStringLiteral(", ") + nowPlaying.artist + QStringLiteral(". ")
        + (nowPlaying.isPlaying ? QStringLiteral("Playing") : QStringLiteral("Paused"));
    if (!hasControls) {
        label += QStringLiteral(". Playback controls not available yet");
    }
    return label;
}

} // namespace brenlux::RightPanelCards
