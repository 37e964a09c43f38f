#include "left_panel/views/AppIconCache.h"

#include "system/FaviconStore.h"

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
    if (!icon) {
        return {};
    }
    if (icon->faviconHost) {
        return faviconSource(*icon->faviconHost);
    }
    return icon->bundlePath ? source(*icon->bundlePath) : QString();
}

FaviconStore& AppIconCache::faviconStore()
{
    return m_faviconStore ? *m_faviconStore : FaviconStore::shared();
}

QString AppIconCache::faviconSource(const QString& host)
{
    if (host.isEmpty()) {
        return {};
    }
    FaviconStore& store = faviconStore();
    if (!store.icon(host)) {
        store.load(host);
        if (!store.icon(host)) {
            return {};
        }
    }
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(kFaviconProviderName), QString::fromLatin1(QUrl::toPercentEncoding(host)));
}

void AppIconCache::clear()
{
    m_icons.clear();
    m_lookups = 0;
}

namespace {

QImage fitted(QImage image, const QSize& requestedSize, QSize* size)
{
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(48, 48);
    if (!image.isNull() && image.size() != wanted) {
        image = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

} // namespace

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
    return fitted(icon.isNull() ? QImage() : icon.pixmap(wanted).toImage(), wanted, size);
}

FaviconImageProvider::FaviconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage FaviconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QString host = QUrl::fromPercentEncoding(id.toLatin1());
    return fitted(AppIconCache::shared().faviconStore().icon(host).value_or(QImage()), requestedSize, size);
}

} // namespace brenlux
