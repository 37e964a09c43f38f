// The Codex tool's "auth.json".
#include "ai_usage/CodexUsage.h"
#include "ai_usage/UsageHttp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    const auto status = CodexAuth::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (status.kind == CodexAuth::Status::Kind::signedIn) {
        // A sign-in always carries a token that can go into a header.
        if (status.credentials.accessToken.isEmpty() || !isSafeHeaderValue(status.credentials.accessToken)
            || (status.credentials.accountID && !isSafeHeaderValue(*status.credentials.accountID))) {
            __builtin_trap();
        }
    }
    return 0;
}
