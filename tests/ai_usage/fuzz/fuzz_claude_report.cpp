// Claude Code's rate-limit report, as the hook writes it and the controller reads it.
#include "ai_usage/ClaudeUsage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1767600000, Qt::UTC);
    static const UsageCalendar calendar {QTimeZone::utc(), QLocale::c()};
    const auto reading = ClaudeUsageReading::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), now);
    (void)reading.statusText();
    for (const auto window : {AIRingWindow::session, AIRingWindow::weekly}) {
        if (const auto ring = reading.usageRing(now, window, calendar)) {
            if (ring->fraction < 0 || ring->fraction > 1) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
