// The Cursor usage service's answer.
#include "ai_usage/CursorUsage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1767600000, Qt::UTC);
    const auto reading = CursorUsageReading::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), now);
    (void)reading.statusText();
    if (reading.requests < 0 || (reading.kind == CursorUsageReading::Kind::reported && reading.limit <= 0)) {
        __builtin_trap();
    }
    if (const auto ring = reading.usageRing(); ring && (ring->fraction < 0 || ring->fraction > 1)) {
        __builtin_trap();
    }
    return 0;
}
