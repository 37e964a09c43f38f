#include "left_panel/views/AppIconCache.h"

#include <QUrl>

namespace brenlux {

AppIconCache& AppIconCache::shared()
{
    static AppIconCache cache;
    return cache;
}

void AppIconCache::setLookup(Lookup lookup)
{
    m_lookup = std::move(lookup);
    m_icons.clear();
}

QIcon AppIconCache::icon(const QString& bundlePath)
{
    const auto found = m_icons.constFind(bundlePath);
    if (found != m_icons.constEnd()) {
        return *found;
    }
    ++m_lookups;
    const QIcon icon = m_lookup ? m_lookup(bundlePath) : QIcon();
    m_icons.insert(bundlePath, icon);
    return icon;
}

QString AppIconCache::source(const QString& bundlePath)
{
    if (bundlePath.isEmpty() || icon(bundlePath).isNull()) {
        return {};
    }
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(kProviderName), QString::fromLatin1(QUrl::toPercentEncoding(bundlePath)));
}

QString AppIconCache::source(const std::optional<AppListIcon>& icon)
{
    if (!icon || icon->faviconHost || !icon->bundlePath) {
        return {};
    }
    return source(*icon->bundlePath);
}

void AppIconCache::clear()
{
    m_icons.clear();
    m_lookups = 0;
}

AppIconImageProvider::AppIconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage AppIconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QString path = QUrl::fromPercentEncoding(id.toLatin1());
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(48, 48);
    // Sources are only made for paths the cache has looked up, so this is a cache hit.
    const QIcon icon = AppIconCache::shared().icon(path);
    QImage image = icon.isNull() ? QImage() : icon.pixmap(wanted).toImage();
    if (!image.isNull() && image.size() != wanted) {
        image = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

} // namespace brenlux
