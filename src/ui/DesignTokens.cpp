#include "ui/DesignTokens.h"

#include "core/Log.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

BRENLUX_LOG(lcUiTokens, "ui.tokens");

namespace brenlux::tokens {

QColor color(const QString& name, Appearance appearance)
{
    if (const auto asset = AssetCatalog::shared().color(name)) {
        return asset->resolve(appearance);
    }
    qCWarning(lcUiTokens) << "unknown colour token" << name;
    return {};
}

QVariantHash colors(Appearance appearance)
{
    const AssetCatalog& catalog = AssetCatalog::shared();
    QVariantHash values;
    for (const QString& name : catalog.colorNames()) {
        values.insert(name, catalog.color(name)->resolve(appearance));
    }
    return values;
}

QFont::Weight qtWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

QFont font(const QString& style, qreal textScale)
{
    QFont result = QGuiApplication::font();
    const auto textStyle = AssetCatalog::shared().textStyle(style);
    if (!textStyle) {
        qCWarning(lcUiTokens) << "unknown text style" << style;
        return result;
    }
    result.setPixelSize(qMax(1, qRound(textStyle->size * textScale)));
    result.setWeight(qtWeight(textStyle->weight));
    return result;
}

namespace {

struct RendererCache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
};

RendererCache& rendererCache()
{
    static RendererCache cache;
    return cache;
}

std::shared_ptr<QSvgRenderer> rendererFor(const IconAsset& asset)
{
    auto& cache = rendererCache();
    QMutexLocker lock(&cache.mutex);
    auto& slot = cache.renderers[asset.resourcePath];
    if (!slot) {
        slot = std::make_shared<QSvgRenderer>(asset.resourcePath);
    }
    return slot;
}

std::optional<IconAsset> imageAsset(const QString& name)
{
    static const QString symbolPrefix = QStringLiteral("symbol:");
    if (name.startsWith(symbolPrefix)) {
        return AssetCatalog::shared().symbol(name.mid(symbolPrefix.size()));
    }
    return AssetCatalog::shared().icon(name);
}

} // namespace

QImage renderImage(const QString& name, QSize size, const std::optional<QColor>& tint)
{
    const auto asset = imageAsset(name);
    if (!asset) {
        qCWarning(lcUiTokens) << "unknown image" << name;
        return {};
    }
    if (size.isEmpty()) {
        size = QSize(24, 24);
    }
    const auto renderer = rendererFor(*asset);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    {
        // QSvgRenderer is not safe to use from two threads at once.
        static QMutex renderMutex;
        QMutexLocker lock(&renderMutex);
        renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (asset->isTemplate && tint && tint->isValid()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    return image;
}

} // namespace brenlux::tokens
