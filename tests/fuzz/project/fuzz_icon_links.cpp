// A web page's text as the favicon fetcher reads it for icon links, and addresses as the tab
// rows hand them to the favicon cache.
#include "system/FaviconLinks.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QUrl base(QStringLiteral("https://example.org/section/page.html"));
    if (const std::optional<QUrl> link = bestIconLink(text, base)) {
        const QString scheme = link->scheme().toLower();
        if ((scheme != QLatin1String("https") && scheme != QLatin1String("http")) || !link->isValid()
            || link->path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            __builtin_trap();
        }
    }
    if (const std::optional<QString> host = faviconHost(text)) {
        if (host->isEmpty() || *host != host->toLower()) {
            __builtin_trap();
        }
        // A host that may name a cache file never leaves the cache folder.
        if (isCacheableFaviconHost(*host) && (host->contains(QLatin1Char('/')) || host->startsWith(QLatin1Char('.')))) {
            __builtin_trap();
        }
    }
    return 0;
}
