// The loose number and date readers of the command-line providers.
#include "ai_usage/CLIUsage.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    (void)parseInternetDateTime(text);
    (void)parseWholeNumber(text);
    const QJsonArray values = QJsonDocument::fromJson("[" + bytes + "]").array();
    for (const QJsonValue& value : values) {
        if (const auto number = cliNumber(value); number && !std::isfinite(*number)) {
            __builtin_trap();
        }
        if (const auto date = cliDate(value); date && !date->isValid()) {
            __builtin_trap();
        }
        (void)cliDate(QJsonValue(text));
    }
    return 0;
}
