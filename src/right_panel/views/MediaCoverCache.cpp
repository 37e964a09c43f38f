#include "right_panel/views/MediaCoverCache.h"

#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

// One box blur of width 2r+1 along rows (horizontal) or columns, on premultiplied ARGB.
void boxPass(QImage& image, int r, bool horizontal)
{
    if (r <= 0) {
        return;
    }
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    // The pixels once (scanLine() checks for sharing on every call), a row or a column at a time.
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& { return horizontal ? pixels[l * stride + i] : pixels[i * stride + l]; };
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = at(i);
        }
        long sum[4] = {0, 0, 0, 0};
        auto add = [&](QRgb p, int sign) {
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        auto clampAt = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]; };
        for (int i = -r; i <= r; ++i) {
            add(clampAt(i), 1);
        }
        const long n = 2 * r + 1;
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(int(sum[1] / n), int(sum[2] / n), int(sum[3] / n), int(sum[0] / n));
            add(clampAt(i - r), -1);
            add(clampAt(i + r + 1), 1);
        }
    }
}

} // namespace

QImage MediaCoverCache::rounded(QImage image, double radius)
{
    if (image.isNull()) {
        return image;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(image.rect()), radius, radius);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return image;
}

QString MediaCoverCache::tileUrl(const ArtworkImage& artwork)
{
    return QStringLiteral("image://%1/%2/tile").arg(QLatin1String(kProviderName)).arg(numberFor(artwork));
}

MediaCoverCache& MediaCoverCache::shared()
{
    static MediaCoverCache cache;
    return cache;
}

int MediaCoverCache::numberFor(const ArtworkImage& artwork)
{
    QMutexLocker lock(&m_mutex);
    for (const Entry& entry : m_entries) {
        if (entry.key == artwork.key) {
            return entry.number;
        }
    }
    m_entries.push_back(Entry {m_next++, artwork.key, artwork.image, {}});
    while (static_cast<int>(m_entries.size()) > kKept) {
        m_entries.pop_front();
    }
    return m_entries.back().number;
}

QString MediaCoverCache::blurredUrl(const ArtworkImage& artwork)
{
    return QStringLiteral("image://%1/%2/blurred").arg(QLatin1String(kProviderName)).arg(numberFor(artwork));
}

QImage MediaCoverCache::image(const QString& id)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    bool ok = false;
    const int number = parts.value(0).toInt(&ok);
    if (!ok) {
        return {};
    }
    const QString kind = parts.value(1);
    const auto entry = [this, number] {
        return std::find_if(m_entries.begin(), m_entries.end(), [number](const Entry& e) { return e.number == number; });
    };
    QImage cover;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = entry();
        if (found == m_entries.end()) {
            return {};
        }
        if (kind != QLatin1String("tile") && kind != QLatin1String("blurred")) {
            return found->cover;
        }
        const QImage& made = kind == QLatin1String("tile") ? found->tile : found->blurred;
        if (!made.isNull() || found->cover.isNull()) {
            return made;
        }
        cover = found->cover;
    }
    // Made outside the lock (the backdrop's blur takes a while, on the image loading thread), then
    // kept unless the same picture was made meanwhile or the entry is gone.
    const bool tile = kind == QLatin1String("tile");
    QImage image = tile ? rounded(cover.scaled(kTileSize * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                      .copy(QRect(QPoint(0, 0), kTileSize * 2)),
                                  kTileRadius * 2)
                        : rounded(blurredBackdrop(cover, kCardSize * 2, kBlurRadius * 2), kCardRadius * 2);
    QMutexLocker lock(&m_mutex);
    const auto found = entry();
    if (found == m_entries.end()) {
        return image;
    }
    QImage& kept = tile ? found->tile : found->blurred;
    if (kept.isNull()) {
        kept = image;
        if (!tile) {
            ++m_blurs;
        }
    }
    return kept;
}

int MediaCoverCache::blurCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_blurs;
}

QImage MediaCoverCache::blurredBackdrop(const QImage& cover, QSize size, double radius)
{
    if (cover.isNull() || size.isEmpty()) {
        return {};
    }
    QImage filled = cover.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.drawImage(QPoint((size.width() - filled.width()) / 2, (size.height() - filled.height()) / 2), filled);
    }
    // Three box passes of this width come close to a Gaussian of that deviation.
    const int r = std::max(0, int(std::lround((std::sqrt(12 * radius * radius / 3 + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
    return image;
}

MediaCoverImageProvider::MediaCoverImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage MediaCoverImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image = MediaCoverCache::shared().image(id);
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty() && !id.contains(QLatin1Char('/'))) {
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

} // namespace brenlux
