#pragma once

#include <QQuickImageProvider>

namespace brenlux {

// Serves the catalog's images to QML as "image://brenlux/<name>[?tint=aarrggbb]", drawn at the
// size the Image asks for (its sourceSize), so SVG artwork stays sharp at every size.
class IconImageProvider final : public QQuickImageProvider {
public:
    IconImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace brenlux
