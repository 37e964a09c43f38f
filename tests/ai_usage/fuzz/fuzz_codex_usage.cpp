// The Codex usage service's answer.
#include "ai_usage/CodexUsage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1767600000, Qt::UTC);
    static const UsageCalendar calendar {QTimeZone::utc(), QLocale::c()};
    const auto reading = CodexUsageReading::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), now);
    (void)reading.statusText();
    for (const auto& window : {reading.session, reading.weekly}) {
        if (window && (window->usedPercent < 0 || window->usedPercent > 100)) {
            __builtin_trap();
        }
    }
    for (const auto choice : {AIRingWindow::session, AIRingWindow::weekly}) {
        (void)reading.usageRing(now, choice, calendar);
    }
    return 0;
}
