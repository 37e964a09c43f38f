#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace brenlux {

// The favicon cache key of an address: its host in lower case, for http and https addresses
// with a host; none for anything else.
std::optional<QString> faviconHost(const QString& url);

// Is `host` safe to use as a file name in the favicon folder (letters, digits, '.', '-', '_'
// and ':', not starting with '.')?
bool isCacheableFaviconHost(const QString& host);

// The best icon that a page's link tags declare, resolved against `base`: the largest by its
// "sizes" (180 for an apple-touch icon without sizes, else 16), the first on a tie; SVG and
// mask icons and non-http(s) addresses are skipped. None when the page declares no usable icon.
std::optional<QUrl> bestIconLink(const QString& page, const QUrl& base);

} // namespace brenlux
