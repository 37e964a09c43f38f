// The Cursor editor's web token and the user id taken from its payload.
#include "ai_usage/CursorUsage.h"
#include "ai_usage/UsageHttp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    const QString token = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto credentials = CursorAuth::credentials(token)) {
        if (credentials->userID.isEmpty() || !isSafeHeaderValue(credentials->accessToken)) {
            __builtin_trap();
        }
        for (const QChar c : credentials->userID) {
            if (!c.isLetterOrNumber() && c != u'_' && c != u'-') {
                __builtin_trap();
            }
        }
    }
    return 0;
}
