// Reads any bytes as an iCalendar file and expands every event over two windows: a week near
// its own start and one decades later. Nothing may crash, hang or leak, and no expansion may
// give more than the bounded number of occurrences.
#include "io/calendar/IcsEvents.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static brenlux::ics::ZoneRegistry zones;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const brenlux::ics::ParseResult result = brenlux::ics::parse(text, zones);
    const QTimeZone local("Europe/Berlin");
    for (const brenlux::ics::Series& series : result.series) {
        const QDateTime start = series.master.start.resolve(local);
        if (!start.isValid()) {
            continue;
        }
        for (const QDateTime& from : {start.addDays(-1), start.addYears(30)}) {
            const auto occurrences = brenlux::ics::expand(series, from, from.addDays(7), local);
            if (occurrences.size() > static_cast<std::size_t>(brenlux::ics::kMaxOccurrences)) {
                std::abort();
            }
        }
    }
    return 0;
}
