#include "ai_usage/CLITool.h"

#include "ai_usage/GeminiUsage.h"
#include "ai_usage/GrokUsage.h"
#include "ai_usage/KimiUsage.h"

namespace brenlux {

std::optional<CLITool> cliTool(AIService service)
{
    switch (service) {
    case AIService::grok:
        return GrokUsageProvider::tool();
    case AIService::gemini:
        return GeminiUsageProvider::tool();
    case AIService::kimi:
        return KimiUsageProvider::tool();
    case AIService::claude:
    case AIService::codex:
    case AIService::cursor:
    case AIService::other:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace brenlux
