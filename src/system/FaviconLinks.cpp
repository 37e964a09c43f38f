#include "system/FaviconLinks.h"

#include <QRegularExpression>

namespace brenlux {

std::optional<QString> faviconHost(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        return std::nullopt;
    }
    const QString host = url.host().toLower();
    if (host.isEmpty()) {
        return std::nullopt;
    }
    return host;
}

bool isCacheableFaviconHost(const QString& host)
{
    static const QRegularExpression grammar(QStringLiteral("^[a-z0-9_:-][a-z0-9._:-]{0,252}$"));
    return grammar.match(host).hasMatch() && !host.contains(QLatin1String(".."));
}

namespace {

// The first value of `name` in a tag: name = "value" | 'value' | bare, trimmed of quotes.
std::optional<QString> attribute(const QString& tag, const QString& name)
{
    const QRegularExpression pattern(QRegularExpression::escape(name)
                                         + QStringLiteral("\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(tag);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString value = match.captured(0);
    value = value.mid(value.indexOf(QLatin1Char('=')) + 1);
    // Trim spaces and both kinds of quotes from both ends.
    qsizetype start = 0;
    qsizetype end = value.size();
    const auto trimmable = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\''); };
    while (start < end && trimmable(value.at(start))) {
        ++start;
    }
    while (end > start && trimmable(value.at(end - 1))) {
        --end;
    }
    return value.mid(start, end - start);
}

std::optional<int> declaredSize(const QString& sizes)
{
    std::optional<int> best;
    for (const QString& part : sizes.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const QString& piece : part.split(QLatin1Char('x'))) {
            if (piece.isEmpty()) {
                continue;
            }
            bool ok = false;
            const int value = piece.toInt(&ok);
            if (ok && (!best || value > *best)) {
                best = value;
            }
            break; // only the first non-empty piece counts
        }
    }
    return best;
}

} // namespace

std::optional<QUrl> bestIconLink(const QString& page, const QUrl& base)
{
    std::optional<QUrl> bestURL;
    int bestSize = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = page.indexOf(QLatin1String("<link"), from, Qt::CaseInsensitive);
        if (open < 0) {
            break;
        }
        const qsizetype close = page.indexOf(QLatin1Char('>'), open + 5);
        if (close < 0) {
            break;
        }
        const QString tag = page.mid(open, close - open + 1);
        from = close + 1;

        const QString rel = attribute(tag, QStringLiteral("rel")).value_or(QString()).toLower();
        if (!rel.contains(QLatin1String("icon")) || rel.contains(QLatin1String("mask-icon"))) {
            continue;
        }
        const QString href = attribute(tag, QStringLiteral("href")).value_or(QString());
        if (href.isEmpty()) {
            continue;
        }
        const QUrl url = base.resolved(QUrl(href));
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.isRelative() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
            continue;
        }
        const QString path = url.path();
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const bool svgPath = dot >= 0 && dot > path.lastIndexOf(QLatin1Char('/'))
            && path.mid(dot + 1).toLower() == QLatin1String("svg");
        if (svgPath || attribute(tag, QStringLiteral("type")).value_or(QString()).toLower().contains(QLatin1String("svg"))) {
            continue;
        }
        std::optional<int> size;
        if (const auto sizes = attribute(tag, QStringLiteral("sizes"))) {
            size = declaredSize(*sizes);
        }
        if (!size) {
            size = rel.contains(QLatin1String("apple-touch-icon")) ? 180 : 16;
        }
        if (!bestURL || *size > bestSize) {
            bestURL = url;
            bestSize = *size;
        }
    }
    return bestURL;
}

} // namespace brenlux
