// A desktop file as another package installs it: parsed, then its Exec line split and expanded
// for opening addresses.
#include "io/xdg/DesktopEntry.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QStringList locales {QStringLiteral("de_CH@euro"), QStringLiteral("de_CH"), QStringLiteral("de")};
    const std::optional<DesktopEntry> entry =
        parseDesktopEntry(text, QStringLiteral("org.example.app"), QStringLiteral("/usr/share/applications/org.example.app.desktop"), locales);
    if (!entry) {
        return 0;
    }
    static const QList<QUrl> urls {QUrl(QStringLiteral("file:///tmp/a b.txt")),
                                   QUrl(QStringLiteral("https://example.org/?q=%25u&x=\"$(id)\""))};
    const auto split = splitExec(entry->exec);
    const auto expanded = expandExec(*entry, urls);
    if (const QStringList* arguments = std::get_if<QStringList>(&expanded)) {
        // A launch always names a program; Exec without one is an error, not an empty list.
        if (arguments->isEmpty() || arguments->first().isEmpty() || !std::holds_alternative<QStringList>(split)) {
            __builtin_trap();
        }
    }
    const auto invocations = execInvocations(*entry, urls);
    if (const QList<QStringList>* lists = std::get_if<QList<QStringList>>(&invocations)) {
        for (const QStringList& arguments : *lists) {
            if (arguments.isEmpty() || arguments.first().isEmpty()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
