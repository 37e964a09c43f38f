#pragma once

#include "system/AppListItem.h"

#include <QHash>
#include <QIcon>
#include <QQuickImageProvider>
#include <QString>

#include <functional>
#include <optional>

namespace brenlux {

class FaviconStore;

// The icons of apps by the path of their desktop file, looked up once per path for the life of
// the app and served to QML as "image://appicon/<percent-encoded path>". The lookup (set by the
// app) answers a null icon for a path it does not know; rows then draw their lettered tile.
// Site icons come from the favicon store as "image://favicon/<percent-encoded host>": asking
// for a host's source starts loading its icon, and the source stays empty until it is there.
class AppIconCache {
public:
    using Lookup = std::function<QIcon(const QString& bundlePath)>;

    static AppIconCache& shared();

    void setLookup(Lookup lookup);
    // The image source of an icon reference, empty when there is nothing to draw (a favicon
    // host, an unknown or iconless path, no path).
    QString source(const std::optional<AppListIcon>& icon);
    QString source(const QString& bundlePath);
    QIcon icon(const QString& bundlePath);
    int lookupCount() const { return m_lookups; }
    // Forgets every icon (tests only).
    void clear();

    // The store of site icons; FaviconStore::shared() unless set.
    FaviconStore& faviconStore();
    void setFaviconStore(FaviconStore* store) { m_faviconStore = store; }
    QString faviconSource(const QString& host);

    static constexpr auto kProviderName = "appicon";
    static constexpr auto kFaviconProviderName = "favicon";

private:
    FaviconStore* m_faviconStore = nullptr;
    Lookup m_lookup;
    QHash<QString, QIcon> m_icons;
    int m_lookups = 0;
};

// Serves AppIconCache's icons at the size the Image asks for.
class AppIconImageProvider final : public QQuickImageProvider {
public:
    AppIconImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// Serves the favicon store's icons at the size the Image asks for.
class FaviconImageProvider final : public QQuickImageProvider {
public:
    FaviconImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace brenlux
