// The readers of the command-line tools' files and their services' answers, and the printed-link
// rule of the login commands.
#include "ai_usage/CLISignIn.h"
#include "ai_usage/GeminiUsage.h"
#include "ai_usage/GrokUsage.h"
#include "ai_usage/KimiUsage.h"

#include <QJsonDocument>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void check(const std::optional<brenlux::CLIUsageWindow>& window)
{
    if (window && !(window->usedPercent >= 0 && window->usedPercent <= 100)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

    (void)kimiCredentials(bytes, now);
    const CLIUsageReading kimi = kimiReading(bytes, now);
    check(kimi.session);
    check(kimi.weekly);

    (void)GrokAuth::read(bytes, now);
    if (const auto billing = grokBillingObject(bytes)) {
        check(grokCreditsWindow(*billing));
        check(grokMonthlyWindow(*billing));
        (void)grokAccountLabel(*billing, GrokAuth::Session {QStringLiteral("k"), {}, {}, {}});
    }

    (void)GeminiAuth::read(bytes);
    check(GeminiUsageProvider::busiestWindow(bytes));
    (void)GeminiUsageProvider::parseRefresh(bytes);
    (void)GeminiUsageProvider::parseProject(bytes);

    const QString text = QString::fromUtf8(bytes);
    (void)GeminiUsageProvider::modelTitle(text);
    if (const auto link = printedSignInLink(text); link && link->scheme() != QLatin1StringView("https")) {
        __builtin_trap();
    }
    Utf8ChunkDecoder decoder;
    for (qsizetype at = 0; at < bytes.size(); at += 3) {
        (void)decoder.decode(bytes.mid(at, 3));
    }
    return 0;
}
