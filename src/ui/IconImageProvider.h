#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

namespace brenlux {

// Serves the catalog's images to QML as "image://brenlux/<name>[?tint=aarrggbb]", drawn at the
// size the Image asks for (its sourceSize), so SVG artwork stays sharp at every size. Each image
// is drawn once per size and tint and kept (up to kKeptBytes), so a view made again, or another
// window showing the same icons, does not draw them again.
class IconImageProvider final : public QQuickImageProvider {
public:
    static constexpr int kKeptBytes = 4 * 1024 * 1024;

    IconImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    // Requests may come from image loading threads.
    QMutex m_mutex;
    QCache<QString, QImage> m_drawn {kKeptBytes};
};

} // namespace brenlux
