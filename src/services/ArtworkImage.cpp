#include "services/ArtworkImage.h"

#include "services/PlayerRecords.h"

#include <QPainter>

#include <cmath>

namespace brenlux {

namespace {

constexpr int kSide = 8;
constexpr int kBackdropGrey = 44;
constexpr double kCoverOpacity = 0.8;

double linearised(int component)
{
    const double v = component / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

std::optional<double> coverBrightness(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    QImage bitmap(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(QColor(kBackdropGrey, kBackdropGrey, kBackdropGrey));
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(kCoverOpacity);
        painter.drawImage(QRect(0, 0, kSide, kSide), image);
    }
    double sum = 0;
    for (int y = 0; y < kSide; ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < kSide; ++x) {
            const uchar* pixel = row + 4 * x;
            sum += 0.2126 * linearised(pixel[0]) + 0.7152 * linearised(pixel[1]) + 0.0722 * linearised(pixel[2]);
        }
    }
    return sum / (kSide * kSide);
}

ArtworkImage makeArtworkImage(QString key, QImage image)
{
    static const double backdrop = [] {
        QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return *coverBrightness(clear);
    }();
    const double brightness = coverBrightness(image).value_or(backdrop);
    return ArtworkImage {std::move(key), std::move(image), brightness};
}

QString artworkKey(const PlayerReport& report)
{
    return musicPlayerRawValue(report.player) + u'|' + report.trackID.value_or(QString()) + u'|' + report.title + u'|'
        + report.artist;
}

} // namespace brenlux
