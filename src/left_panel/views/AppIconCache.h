#pragma once

#include "system/AppListItem.h"

#include <QHash>
#include <QIcon>
#include <QQuickImageProvider>
#include <QString>

#include <functional>
#include <optional>

namespace brenlux {

// The icons of apps by the path of their desktop file, looked up once per path for the life of
// the app and served to QML as "image://appicon/<percent-encoded path>". The lookup (set by the
// app) answers a null icon for a path it does not know; rows then draw their lettered tile.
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

    static constexpr auto kProviderName = "appicon";

private:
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

} // namespace brenlux
