#pragma once

#include "ai_usage/CodexUsage.h"
#include "ai_usage/CursorUsage.h"

namespace brenlux::test {

// Usage services that every request fails: for pages whose fixture folders hold no sign-in, so
// that no request is ever made, or whose fetch failing is all a test needs.
class FailingCodexService final : public CodexUsageFetching {
public:
    QCoro::Task<UsageFetchResult> fetch(QString, std::optional<QString>) override
    {
        co_return UsageFetchResult::failed();
    }
};

class FailingCursorService final : public CursorUsageFetching {
public:
    QCoro::Task<UsageFetchResult> fetch(QString, QString) override { co_return UsageFetchResult::failed(); }
};

} // namespace brenlux::test
